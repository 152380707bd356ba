#pragma once
// Pixel work shared by the two driver families: clipping, edge masks, bars, lines and pixels.
// A surface type S gives the number of bit planes (kPlanes), the visible size (width, height),
// row(k, y) (byte 0 of display line y in plane k), fill(color, k) (the byte that colours eight
// pixels in plane k) and whether the lines of a plane follow each other in memory (contiguous).
// Everything clips to the visible size, so no argument can reach memory outside the display.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "toolkit/display/blit_lanes.h"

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

// The rows of a rectangle that is not whole lines: each row one span put.
template <class S>
void fill_rows(const S& s, int b0, int b1, uint8_t lm, uint8_t rm, int y, int h, int color) {
  static_assert(S::kBytesPerLine % 16 == 0, "lines of whole granules");
  const Span p(b0, b1, lm, rm, S::kBytesPerLine);
  by_shape(
      p, [&](auto shape) __attribute__((always_inline)) {
        for (int k = 0; k < S::kPlanes; ++k) {
          const Granule v = Granule{} + S::fill(color, k);
          auto src = [&v](Granule & out, int) __attribute__((always_inline)) {
            out = v;
          };
          for (int j = 0; j < h; ++j) put_span<decltype(shape)::value>(s.row(k, y + j), p, src);
        }
      });
}

template <class S>
void fill_rect(const S& s, int x, int y, int w, int h, int color) {
  if (!clip(s.width, s.height, x, y, w, h)) return;
  int b0 = floor_div8(x), b1 = floor_div8(x + w - 1);
  uint8_t lm = left_mask(x), rm = right_mask(x + w - 1);
  if (b0 == b1) lm = rm = uint8_t(lm & rm);
  if (S::contiguous && b0 == 0 && b1 == S::kBytesPerLine - 1 && lm == 0xFF && rm == 0xFF) {
    for (int k = 0; k < S::kPlanes; ++k)
      std::memset(s.row(k, y), S::fill(color, k), size_t(h) * S::kBytesPerLine);
    return;
  }
  fill_rows(s, b0, b1, lm, rm, y, h, color);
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

}  // namespace tk::blit
