// The built-in arrow pointer: 12 x 20, hot spot at the tip, white with a black outline.
#include <array>
#include <cstdint>

#include "toolkit/input/mouse.h"

namespace tk {

namespace {

constexpr int kW = 12, kH = 20;
constexpr const char* kArrow[kH] = {
    "KK..........", "KWK.........", "KWWK........", "KWWWK.......", "KWWWWK......",
    "KWWWWWK.....", "KWWWWWWK....", "KWWWWWWWK...", "KWWWWWWWWK..", "KWWWWWWWWWK.",
    "KWWWWWWKKKKK", "KWWWKWWK....", "KWWKKWWK....", "KWK.KKWWK...", "KK...KWWK...",
    "K.....KWWK..", "......KWWK..", ".......KWWK.", ".......KWWK.", "........KK..",
};

constexpr char pixel(int i) {
  return kArrow[i / kW][i % kW];
}

// One bit per pixel, most significant first, rows packed back to back.
template <typename Lit>
constexpr std::array<uint8_t, (kW * kH + 7) / 8> bits(Lit lit) {
  std::array<uint8_t, (kW * kH + 7) / 8> out{};
  for (int i = 0; i < kW * kH; ++i)
    if (lit(pixel(i))) out[i / 8] = uint8_t(out[i / 8] | (0x80 >> (i % 8)));
  return out;
}

// One colour nibble per pixel, the high nibble first.
constexpr std::array<uint8_t, (kW * kH + 1) / 2> nibbles() {
  std::array<uint8_t, (kW * kH + 1) / 2> out{};
  for (int i = 0; i < kW * kH; ++i) {
    uint8_t c = pixel(i) == 'W' ? 15 : 0;
    out[i / 2] = uint8_t(out[i / 2] | (i % 2 ? c : c << 4));
  }
  return out;
}

constexpr auto kMask = bits([](char c) { return c != '.'; });
constexpr auto kMono = bits([](char c) { return c == 'W'; });
constexpr auto kShape16 = nibbles();

}  // namespace

const uint8_t* const _mouarrowmask = kMask.data();
const uint8_t* const _mouarrowshapemono = kMono.data();
const uint8_t* const _mouarrowshape16 = kShape16.data();

const moucursor__t _mouarrow16 = {kW, kH, 0, 0, kShape16.data(), kMask.data(), 15, nullptr};
const moucursor__t _mouarrow = {kW, kH, 0, 0, kMono.data(), kMask.data(), 1, &_mouarrow16};
const moucursor__t _mouarrowmono = {kW, kH, 0, 0, kMono.data(), kMask.data(), 1, nullptr};

}  // namespace tk
