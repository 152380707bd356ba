#include "pc/frontend/scanout.h"

#include <cstring>

#include "pc/machine.h"
#include "pc/video.h"

namespace pc {

namespace {

// spread[b] holds the eight bits of b in eight nibbles, leftmost pixel (bit 7) in the lowest:
// four planes then combine into eight 4-bit colour indexes with shifts and ORs.
struct Spread {
  uint32_t v[256];
  constexpr Spread() : v() {
    for (int b = 0; b < 256; ++b)
      for (int i = 0; i < 8; ++i)
        if (b & (0x80 >> i)) v[b] |= uint32_t(1) << (4 * i);
  }
};
constexpr Spread kSpread;

// Two neighbouring pixels (a byte of two colour indexes, the left one low) as two RGB words.
struct Pairs {
  uint32_t v[256][2];
  constexpr Pairs() : v() {
    for (int b = 0; b < 256; ++b) v[b][0] = kPalette16[b & 15], v[b][1] = kPalette16[b >> 4];
  }
};
constexpr Pairs kPairs;

// Eight Hercules pixels of one display byte.
struct MonoBytes {
  uint32_t v[256][8];
  constexpr MonoBytes() : v() {
    for (int b = 0; b < 256; ++b)
      for (int i = 0; i < 8; ++i) v[b][i] = (b & (0x80 >> i)) ? 0xFFFFFF : 0x000000;
  }
};
constexpr MonoBytes kMonoBytes;

// The VGA's power-on 256-colour palette: the 16 colours, a grey ramp, then hues in three
// intensities and three saturations. Only mode 13h uses it.
struct Palette256 {
  uint32_t v[256];
  Palette256() : v() {
    for (int i = 0; i < 16; ++i) v[i] = kPalette16[i];
    for (int i = 0; i < 16; ++i) {
      static const uint8_t grey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
      uint32_t g = uint32_t(grey[i] * 255 / 63);
      v[16 + i] = g << 16 | g << 8 | g;
    }
    // Each block of 72 walks the hue circle (24 steps) at full, medium and low saturation.
    static const int kHigh[3] = {63, 28, 16};
    static const int kLow[3][3] = {{0, 31, 45}, {0, 14, 20}, {0, 8, 11}};
    int idx = 32;
    for (int level = 0; level < 3; ++level)
      for (int sat = 0; sat < 3; ++sat) {
        int hi = kHigh[level], lo = kLow[level][sat];
        int ramp[5];
        for (int k = 0; k < 5; ++k) ramp[k] = lo + (hi - lo) * k / 4;
        for (int h = 0; h < 24 && idx < 248; ++h, ++idx) {
          int seg = h / 4, pos = h % 4;
          int r, g, b;
          switch (seg) {
            case 0:
              r = hi, g = lo, b = ramp[4 - pos];
              break;  // blue to red
            case 1:
              r = hi, g = ramp[pos], b = lo;
              break;  // red to yellow
            case 2:
              r = ramp[4 - pos], g = hi, b = lo;
              break;  // yellow to green
            case 3:
              r = lo, g = hi, b = ramp[pos];
              break;  // green to cyan
            case 4:
              r = lo, g = ramp[4 - pos], b = hi;
              break;  // cyan to blue
            default:
              r = ramp[pos], g = lo, b = hi;
              break;  // blue to magenta
          }
          v[idx] =
              uint32_t(r * 255 / 63) << 16 | uint32_t(g * 255 / 63) << 8 | uint32_t(b * 255 / 63);
        }
      }
  }
};

const Palette256& palette256() {
  static const Palette256 p;
  return p;
}

// The eight colour indexes of one display byte column, leftmost in the lowest nibble.
uint32_t planar_indexes(const uint8_t* const planes[4], uint32_t a) {
  return kSpread.v[planes[0][a]] | kSpread.v[planes[1][a]] << 1 | kSpread.v[planes[2][a]] << 2 |
         kSpread.v[planes[3][a]] << 3;
}

void planar(Machine& m, const Video::View& view, uint32_t* out) {
  const uint8_t* const planes[4] = {m.video().plane(0), m.video().plane(1), m.video().plane(2),
                                    m.video().plane(3)};
  int bytes = view.width / 8;
  for (int y = 0; y < view.height; ++y) {
    uint32_t row = view.offset + uint32_t(y) * uint32_t(view.stride);
    for (int xb = 0; xb < bytes; ++xb) {
      uint32_t idx = planar_indexes(planes, (row + uint32_t(xb)) & (kPlaneBytes - 1));
      std::memcpy(out, kPairs.v[idx & 0xFF], 8);
      std::memcpy(out + 2, kPairs.v[(idx >> 8) & 0xFF], 8);
      std::memcpy(out + 4, kPairs.v[(idx >> 16) & 0xFF], 8);
      std::memcpy(out + 6, kPairs.v[idx >> 24], 8);
      out += 8;
    }
  }
}

void mono(Machine& m, const Video::View& view, uint32_t* out) {
  const uint8_t* mem = m.video().mono();
  int bytes = view.width / 8;
  for (int y = 0; y < view.height; ++y) {
    uint32_t row = view.offset + uint32_t(y % 4) * 0x2000 + uint32_t(y / 4) * uint32_t(view.stride);
    for (int xb = 0; xb < bytes; ++xb) {
      std::memcpy(out, kMonoBytes.v[mem[(row + uint32_t(xb)) & 0xFFFF]], 32);
      out += 8;
    }
  }
}

void linear(Machine& m, const Video::View& view, uint32_t* out) {
  const Palette256& palette = palette256();
  const uint8_t* mem = m.video().linear();
  size_t n = size_t(view.width) * size_t(view.height);
  for (size_t i = 0; i < n; ++i) out[i] = palette.v[mem[(view.offset + i) & 0xFFFF]];
}

void planar_indexes(Machine& m, const Video::View& view, uint8_t* out) {
  const uint8_t* const planes[4] = {m.video().plane(0), m.video().plane(1), m.video().plane(2),
                                    m.video().plane(3)};
  int bytes = view.width / 8;
  for (int y = 0; y < view.height; ++y) {
    uint32_t row = view.offset + uint32_t(y) * uint32_t(view.stride);
    for (int xb = 0; xb < bytes; ++xb) {
      uint32_t idx = planar_indexes(planes, (row + uint32_t(xb)) & (kPlaneBytes - 1));
      for (int i = 0; i < 8; ++i) out[i] = uint8_t(idx >> (4 * i) & 15);
      out += 8;
    }
  }
}

void mono_indexes(Machine& m, const Video::View& view, uint8_t* out) {
  const uint8_t* mem = m.video().mono();
  int bytes = view.width / 8;
  for (int y = 0; y < view.height; ++y) {
    uint32_t row = view.offset + uint32_t(y % 4) * 0x2000 + uint32_t(y / 4) * uint32_t(view.stride);
    for (int xb = 0; xb < bytes; ++xb) {
      uint8_t b = mem[(row + uint32_t(xb)) & 0xFFFF];
      for (int i = 0; i < 8; ++i) out[i] = (b & (0x80 >> i)) ? 15 : 0;
      out += 8;
    }
  }
}

}  // namespace

void scanout(Machine& m, Frame& frame) {
  Video::View view = m.video().view();
  if (view.kind == Video::View::text) {
    frame.width = frame.height = 0;
    frame.pixels.clear();
    return;
  }
  frame.width = view.width;
  frame.height = view.height;
  frame.pixels.resize(size_t(view.width) * size_t(view.height));
  switch (view.kind) {
    case Video::View::planar:
      planar(m, view, frame.pixels.data());
      break;
    case Video::View::mono:
      mono(m, view, frame.pixels.data());
      break;
    case Video::View::linear:
      linear(m, view, frame.pixels.data());
      break;
    case Video::View::text:
      break;
  }
}

void scanout_indexes(Machine& m, IndexFrame& frame) {
  Video::View view = m.video().view();
  frame.palette = kPalette16;
  if (view.kind == Video::View::text) {
    frame.width = frame.height = 0;
    frame.pixels.clear();
    return;
  }
  frame.width = view.width;
  frame.height = view.height;
  frame.pixels.resize(size_t(view.width) * size_t(view.height));
  switch (view.kind) {
    case Video::View::planar:
      planar_indexes(m, view, frame.pixels.data());
      break;
    case Video::View::mono:
      mono_indexes(m, view, frame.pixels.data());
      break;
    case Video::View::linear: {
      const uint8_t* mem = m.video().linear();
      for (size_t i = 0; i < frame.pixels.size(); ++i)
        frame.pixels[i] = mem[(view.offset + i) & 0xFFFF];
      frame.palette = palette256().v;
      break;
    }
    case Video::View::text:
      break;
  }
}

}  // namespace pc
