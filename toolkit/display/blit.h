#pragma once
// Pixel work shared by the two driver families. A surface type S gives the number of bit planes
// (kPlanes), the visible size (width, height), row(k, y) (byte 0 of display line y in plane k),
// fill(color, k) (the byte that colours eight pixels in plane k) and whether the lines of a
// plane follow each other in memory (contiguous). Everything clips to the visible size, so no
// argument can reach memory outside the display.
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tk::blit {

inline int floor_div8(int v) {
  return v >> 3;
}  // arithmetic shift: floor for negatives
inline int mod8(int v) {
  return v & 7;
}

inline uint8_t left_mask(int x) {
  return uint8_t(0xFF >> mod8(x));
}
inline uint8_t right_mask(int x_last) {
  return uint8_t(0xFF << (7 - mod8(x_last)));
}

// Clips [x, x + w) x [y, y + h) to the surface; false when nothing is left.
inline bool clip(int width, int height, int& x, int& y, int& w, int& h) {
  long long x0 = std::max<long long>(x, 0), y0 = std::max<long long>(y, 0);
  long long x1 = std::min<long long>((long long)x + w, width);
  long long y1 = std::min<long long>((long long)y + h, height);
  if (w <= 0 || h <= 0 || x0 >= x1 || y0 >= y1) return false;
  x = int(x0), y = int(y0), w = int(x1 - x0), h = int(y1 - y0);
  return true;
}

// Eight bits of a row of n bytes starting at bit index `start` (bit 0 is bit 7 of byte 0);
// bits outside the row read as 0.
inline uint8_t bits8(const uint8_t* row, int n, int start) {
  int i = floor_div8(start), r = mod8(start);
  unsigned a = (i >= 0 && i < n) ? row[i] : 0;
  if (r == 0) return uint8_t(a);
  unsigned b = (i + 1 >= 0 && i + 1 < n) ? row[i + 1] : 0;
  return uint8_t((a << r) | (b >> (8 - r)));
}

// Applies byte value v under mask m to *p.
inline void put_masked(uint8_t* p, uint8_t v, uint8_t m) {
  *p = uint8_t((*p & ~m) | (v & m));
}

// Sets n bytes of one line in 16-byte stores kept inline: a line's span is too short for a
// library call to pay.
inline void fill_span(uint8_t* to, uint8_t v, int n) {
  typedef uint8_t v16 __attribute__((vector_size(16)));
  v16 f = v16{} + v;
  __asm__("" : "+x"(f));  // whole-vector stores, not pieces or a library call
  if (n < 16) {
    for (int i = 0; i < n; ++i) to[i] = v;
    return;
  }
  int i = 0;
  for (; i + 16 <= n; i += 16) std::memcpy(to + i, &f, 16);
  if (i < n) std::memcpy(to + n - 16, &f, 16);  // the tail, overlapping the last store
}

template <class S>
void fill_rect(const S& s, int x, int y, int w, int h, int color) {
  if (!clip(s.width, s.height, x, y, w, h)) return;
  int b0 = floor_div8(x), b1 = floor_div8(x + w - 1);
  uint8_t lm = left_mask(x), rm = right_mask(x + w - 1);
  if (b0 == b1) lm &= rm;
  // Whole edge bytes join the memset run.
  int m0 = (lm == 0xFF) ? b0 : b0 + 1;
  int m1 = rm == 0xFF ? b1 : b1 - 1;  // one whole byte (b0 == b1) is a run of one
  bool whole_lines = S::contiguous && m0 == 0 && m1 == S::kBytesPerLine - 1;
  for (int k = 0; k < S::kPlanes; ++k) {
    uint8_t v = S::fill(color, k);
    if (whole_lines) {
      std::memset(s.row(k, y), v, size_t(h) * S::kBytesPerLine);
      continue;
    }
    for (int j = 0; j < h; ++j) {
      uint8_t* row = s.row(k, y + j);
      if (m0 != b0) put_masked(row + b0, v, lm);
      if (m1 >= m0) fill_span(row + m0, v, m1 - m0 + 1);
      if (b1 != b0 && m1 != b1) put_masked(row + b1, v, rm);
    }
  }
}

template <class S>
void vline(const S& s, int x, int y, int length, int color) {
  int w = 1;
  if (!clip(s.width, s.height, x, y, w, length)) return;
  uint8_t m = uint8_t(0x80 >> mod8(x));
  int b = floor_div8(x);
  for (int k = 0; k < S::kPlanes; ++k) {
    uint8_t v = S::fill(color, k);
    for (int j = 0; j < length; ++j) put_masked(s.row(k, y + j) + b, v, m);
  }
}

template <class S>
void put_pixel(const S& s, int x, int y, int color) {
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return;
  uint8_t m = uint8_t(0x80 >> mod8(x));
  for (int k = 0; k < S::kPlanes; ++k)
    put_masked(s.row(k, y) + floor_div8(x), S::fill(color, k), m);
}

template <class S>
int get_pixel(const S& s, int x, int y) {
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return 0;
  int c = 0;
  uint8_t m = uint8_t(0x80 >> mod8(x));
  for (int k = 0; k < S::kPlanes; ++k)
    if (s.row(k, y)[floor_div8(x)] & m) c |= 1 << k;
  return c;
}

// One row of n bytes of glyph bits at (x, y): opaque rows give set bits `fore` and clear bits
// `back`, transparent rows change only the set bits.
template <class S>
void put_bits(const S& s, int x, int y, const uint8_t* bits, int n, int fore, int back,
              bool opaque) {
  int w = n * 8, h = 1, cx = x, cy = y;
  if (!clip(s.width, s.height, cx, cy, w, h)) return;
  int b0 = floor_div8(cx), b1 = floor_div8(cx + w - 1);
  for (int b = b0; b <= b1; ++b) {
    uint8_t m = 0xFF;
    if (b == b0) m &= left_mask(cx);
    if (b == b1) m &= right_mask(cx + w - 1);
    uint8_t g = bits8(bits, n, b * 8 - x);
    for (int k = 0; k < S::kPlanes; ++k) {
      uint8_t* p = s.row(k, y) + b;
      uint8_t f = S::fill(fore, k);
      if (opaque)
        put_masked(p, uint8_t((g & f) | (~g & S::fill(back, k))), m);
      else
        put_masked(p, f, uint8_t(g & m));
    }
  }
}

// The usual case: an unmagnified row width on a byte boundary, wholly on the screen, so each
// glyph byte is one display byte per plane. Locals keep the compiler from reloading through the
// byte stores, which may alias anything.
template <int Bytes, bool Opaque, class S>
void put_glyph_rows(const S& s, int x, int y, const uint8_t* g, int fore, int back, int ymag) {
  for (int k = 0; k < S::kPlanes; ++k) {
    const uint8_t f = S::fill(fore, k), bk = S::fill(back, k);
    uint8_t* line = s.row(k, y) + (x >> 3);
    int ly = 0;
    for (int r = 0; r < 16; ++r) {
      const uint8_t* row = g + r * Bytes;
      for (int rep = 0; rep < ymag; ++rep, ++ly) {
        uint8_t* __restrict p =
            S::contiguous ? line + ly * S::kBytesPerLine : s.row(k, y + ly) + (x >> 3);
        for (int i = 0; i < Bytes; ++i) {
          uint8_t v = row[i];
          p[i] = Opaque ? uint8_t((v & f) | (~v & bk)) : uint8_t((p[i] & ~v) | (v & f));
        }
      }
    }
  }
}

template <class S>
void put_glyph_aligned(const S& s, int x, int y, const uint8_t* glyph, int bytes, int fore,
                       int back, bool opaque, int ymag) {
  uint8_t g[32];
  std::memcpy(g, glyph, size_t(16 * bytes));
  if (bytes == 1)
    opaque ? put_glyph_rows<1, true>(s, x, y, g, fore, back, ymag)
           : put_glyph_rows<1, false>(s, x, y, g, fore, back, ymag);
  else
    opaque ? put_glyph_rows<2, true>(s, x, y, g, fore, back, ymag)
           : put_glyph_rows<2, false>(s, x, y, g, fore, back, ymag);
}

// A glyph of 16 rows, `bytes` (1 or 2) bytes a row, each pixel an xmag x ymag block.
template <class S>
void put_glyph(const S& s, int x, int y, const uint8_t* glyph, int bytes, int fore, int back,
               bool opaque, int xmag, int ymag) {
  if (xmag < 1) xmag = 1;
  if (ymag < 1) ymag = 1;
  if (xmag == 1 && mod8(x) == 0 && x >= 0 && y >= 0 && x + 8 * bytes <= s.width &&
      (long long)y + 16LL * ymag <= s.height) {
    put_glyph_aligned(s, x, y, glyph, bytes, fore, back, opaque, ymag);
    return;
  }
  // Expanded rows; wider than the screen is never visible, so the expansion is capped there.
  constexpr int kMaxBytes = 2 * 8 * 96 / 8;
  xmag = std::min(xmag, 96);
  ymag = std::min(ymag, 512);
  uint8_t row[kMaxBytes];
  int n = bytes * xmag;
  for (int r = 0; r < 16; ++r) {
    long long top = (long long)y + (long long)r * ymag;
    if (top >= s.height) break;
    if (top + ymag <= 0) continue;
    if (xmag == 1) {
      std::memcpy(row, glyph + r * bytes, size_t(bytes));
    } else {
      std::memset(row, 0, size_t(n));
      for (int i = 0; i < bytes * 8; ++i) {
        if (!(glyph[r * bytes + (i >> 3)] & (0x80 >> (i & 7)))) continue;
        for (int j = i * xmag; j < (i + 1) * xmag; ++j) row[j >> 3] |= uint8_t(0x80 >> (j & 7));
      }
    }
    for (int j = 0; j < ymag; ++j) put_bits(s, x, int(top + j), row, n, fore, back, opaque);
  }
}

}  // namespace tk::blit
