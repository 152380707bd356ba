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

template <class S>
void fill_rect(const S& s, int x, int y, int w, int h, int color) {
  if (!clip(s.width, s.height, x, y, w, h)) return;
  int b0 = floor_div8(x), b1 = floor_div8(x + w - 1);
  uint8_t lm = left_mask(x), rm = right_mask(x + w - 1);
  if (b0 == b1) lm &= rm;
  // Whole edge bytes join the memset run.
  int m0 = (lm == 0xFF) ? b0 : b0 + 1;
  int m1 = (b0 != b1 && rm == 0xFF) ? b1 : b1 - 1;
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
      if (m1 >= m0) std::memset(row + m0, v, size_t(m1 - m0 + 1));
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

// Image record from offset 4: s, b, then per plane (highest first) h rows of b bytes.
inline int image_bytes_per_row(int x, int w) {
  return floor_div8(x + w - 1) - floor_div8(x) + 1;
}

template <class S>
void get_image(const S& s, int x, int y, int w, int h, uint8_t* data) {
  if (w <= 0 || h <= 0) return;
  int b = image_bytes_per_row(x, w), b0 = floor_div8(x);
  data[0] = uint8_t(mod8(x)), data[1] = 0;
  data[2] = uint8_t(b), data[3] = uint8_t(b >> 8);
  uint8_t* out = data + 4;
  size_t plane_bytes = size_t(h) * size_t(b);
  int lines = s.width / 8;
  bool inside = b0 >= 0 && b0 + b <= lines && y >= 0 && y + h <= s.height;
  for (int k = S::kPlanes - 1; k >= 0; --k, out += plane_bytes) {
    if (inside && S::contiguous && b == S::kBytesPerLine) {
      std::memcpy(out, s.row(k, y), plane_bytes);
      continue;
    }
    for (int j = 0; j < h; ++j) {
      uint8_t* dst = out + size_t(j) * b;
      if (inside) {
        std::memcpy(dst, s.row(k, y + j) + b0, size_t(b));
        continue;
      }
      // Parts off the screen read as 0.
      std::memset(dst, 0, size_t(b));
      if (y + j < 0 || y + j >= s.height) continue;
      int lo = std::max(b0, 0), hi = std::min(b0 + b, lines);
      if (lo < hi) std::memcpy(dst + (lo - b0), s.row(k, y + j) + lo, size_t(hi - lo));
    }
  }
}

// out[i] = in[i] << r | in[i + 1] >> (8 - r) for i < n, reading in[0 .. n]; 1 <= r <= 7.
// Sixteen bytes a step in 16-bit lanes; the byte masks drop what a lane shift carries across
// the byte boundary.
inline void shift_bytes(uint8_t* __restrict out, const uint8_t* __restrict in, int n, int r) {
  using v8 = uint16_t __attribute__((vector_size(16)));
  const uint16_t lo = uint16_t((0xFF << r) & 0xFF), hi = uint16_t(0xFF >> (8 - r));
  const v8 ml = v8{} + uint16_t(lo | lo << 8), mr = v8{} + uint16_t(hi | hi << 8);
  auto step = [&](int i) {
    v8 a, b;
    std::memcpy(&a, in + i, 16);
    std::memcpy(&b, in + i + 1, 16);
    v8 o = ((a << r) & ml) | ((b >> (8 - r)) & mr);
    std::memcpy(out + i, &o, 16);
  };
  if (n < 16) {
    for (int i = 0; i < n; ++i) out[i] = uint8_t((in[i] << r) | (in[i + 1] >> (8 - r)));
    return;
  }
  int i = 0;
  for (; i + 16 <= n; i += 16) step(i);
  if (i < n) step(n - 16);  // the tail, overlapping the last step with the same values
}

// Copies n bytes between distinct lines in 16-byte moves kept inline: a span is at most a line
// (80 bytes), too short for a library call to pay. The empty asm keeps the compiler from turning
// the loop back into one.
inline void copy_span(uint8_t* __restrict to, const uint8_t* __restrict from, int n) {
  if (n < 16) {
    for (int i = 0; i < n; ++i) to[i] = from[i];
    return;
  }
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    std::memcpy(to + i, from + i, 16);
    __asm__("" : : "r"(to + i) : "memory");
  }
  if (i < n) std::memcpy(to + n - 16, from + n - 16, 16);  // the tail, overlapping the last move
}

// One row of an image: the stored row `src` (bs bytes, first pixel at bit ss) goes to display
// line `dst`, pixels x .. x + w - 1 of which the visible ones are cx .. cx + cw - 1.
inline void put_image_row(uint8_t* dst, int x, int cx, int cw, const uint8_t* src, int bs, int ss) {
  int b0 = floor_div8(cx), b1 = floor_div8(cx + cw - 1);
  uint8_t lm = left_mask(cx), rm = right_mask(cx + cw - 1);
  // Source bit of the first pixel of display byte b: 8 * b - x + ss.
  int shift = ss - x;
  if (mod8(shift) == 0) {
    int off = floor_div8(shift);  // source byte = display byte + off
    if (b0 == b1) {
      put_masked(dst + b0, src[b0 + off], uint8_t(lm & rm));
      return;
    }
    put_masked(dst + b0, src[b0 + off], lm);
    if (b1 - b0 > 1) std::memcpy(dst + b0 + 1, src + b0 + 1 + off, size_t(b1 - b0 - 1));
    put_masked(dst + b1, src[b1 + off], rm);
    return;
  }
  if (b0 == b1) {
    put_masked(dst + b0, bits8(src, bs, 8 * b0 + shift), uint8_t(lm & rm));
    return;
  }
  put_masked(dst + b0, bits8(src, bs, 8 * b0 + shift), lm);
  // Middle bytes: both source bytes exist, so no bounds tests in the loop.
  int r = mod8(shift), base = floor_div8(8 * (b0 + 1) + shift);
  shift_bytes(dst + b0 + 1, src + base, b1 - b0 - 1, r);
  put_masked(dst + b1, bits8(src, bs, 8 * b1 + shift), rm);
}

template <class S>
void put_image(const S& s, int x, int y, int w, int h, const uint8_t* data) {
  int ss = data[0] | (data[1] << 8), bs = data[2] | (data[3] << 8);
  // A record whose header does not match its size is not drawn: reading it could run past the
  // caller's buffer.
  if (w <= 0 || h <= 0 || ss > 7 || bs != image_bytes_per_row(ss, w)) return;
  int cx = x, cy = y, cw = w, ch = h;
  if (!clip(s.width, s.height, cx, cy, cw, ch)) return;
  size_t plane_bytes = size_t(h) * size_t(bs);
  const uint8_t* in = data + 4;
  bool whole = S::contiguous && cx == 0 && cw == s.width && s.width == 8 * S::kBytesPerLine &&
               x == 0 && ss == 0 && bs == S::kBytesPerLine && cy == y && ch == h;
  for (int k = S::kPlanes - 1; k >= 0; --k, in += plane_bytes) {
    if (whole) {
      std::memcpy(s.row(k, y), in, plane_bytes);
      continue;
    }
    for (int j = cy - y; j < cy - y + ch; ++j)
      put_image_row(s.row(k, y + j), x, cx, cw, in + size_t(j) * bs, bs, ss);
  }
}

// Rows y + n .. y + h - 1 move up by n (up) or rows y .. y + h - 1 - n move down by n.
template <class S>
void scroll(const S& s, int x, int y, int w, int h, int n, bool up) {
  if (!clip(s.width, s.height, x, y, w, h) || n <= 0 || n >= h) return;
  bool whole = S::contiguous && x == 0 && w == 8 * S::kBytesPerLine;
  int b0 = floor_div8(x), b1 = floor_div8(x + w - 1);
  uint8_t lm = left_mask(x), rm = right_mask(x + w - 1);
  for (int k = 0; k < S::kPlanes; ++k) {
    if (whole) {
      uint8_t* top = s.row(k, y);
      size_t line = S::kBytesPerLine, moved = size_t(h - n) * line;
      if (up)
        std::memmove(top, top + n * line, moved);
      else
        std::memmove(top + n * line, top, moved);
      continue;
    }
    // Different lines never overlap within a span, so each line is a plain copy.
    for (int i = 0; i < h - n; ++i) {
      int j = up ? i : h - n - 1 - i;
      uint8_t* to = s.row(k, up ? y + j : y + j + n);
      const uint8_t* from = s.row(k, up ? y + j + n : y + j);
      if (b0 == b1) {
        put_masked(to + b0, from[b0], uint8_t(lm & rm));
        continue;
      }
      put_masked(to + b0, from[b0], lm);
      copy_span(to + b0 + 1, from + b0 + 1, b1 - b0 - 1);
      put_masked(to + b1, from[b1], rm);
    }
  }
}

// Stream-packed sprite: one mask bit per pixel; the shape has one 4-bit colour per pixel on a
// 16-colour surface, one bit on a one-plane surface; rows follow each other without padding.
template <class S>
void put_sprite(const S& s, int x, int y, int w, int h, const uint8_t* shape, const uint8_t* mask,
                int left, int top, int right, int bottom) {
  if (w <= 0 || h <= 0 || !shape || !mask) return;
  bool inside =
      x >= left && y >= top && (long long)x + w - 1 <= right && (long long)y + h - 1 <= bottom;
  long long i = 0;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c, ++i) {
      if (!(mask[i >> 3] & (0x80 >> (i & 7)))) continue;
      long long px = (long long)x + c, py = (long long)y + r;
      int color = S::kPlanes == 1 ? ((shape[i >> 3] >> (7 - (i & 7))) & 1)
                                  : ((shape[i >> 1] >> ((i & 1) ? 0 : 4)) & 0x0F);
      if (!inside) {
        if (px < left || px > right) continue;
        if (py > bottom) return;
        if (py < top) continue;
      }
      put_pixel(s, int(px), int(py), color);
    }
  }
}

}  // namespace tk::blit
