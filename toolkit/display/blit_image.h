#pragma once
// Image records and scrolling for both driver families, on the pixel helpers of blit.h: saving a
// rectangle, putting it back at any bit offset, and moving rows up or down.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "toolkit/display/blit.h"
#include "toolkit/display/blit_lanes.h"
#include "toolkit/display/blit_stream.h"

namespace tk::blit {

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

// Where each display byte of an image row comes from; the same for every row of one put.
struct RowPlan {
  int b0, m;           // first display byte; last one less first
  uint8_t lm, rm;      // their masks (m == 0: both the joined mask)
  int r;               // bit shift 0..7 from source to display
  int li;              // source byte of the first display byte's first bit: -1 .. bs - 1
  int la, lb, ra, rb;  // source bytes of the two edge bytes, clamped into the row
};

// The stored rows hold bs bytes, first pixel at bit ss; pixels x .. x + w - 1 are put, of which
// cx .. cx + cw - 1 are visible.
inline RowPlan plan_row(int x, int cx, int cw, int bs, int ss) {
  RowPlan p;
  int b0 = floor_div8(cx), b1 = floor_div8(cx + cw - 1);
  p.b0 = b0, p.m = b1 - b0;
  p.lm = left_mask(cx), p.rm = right_mask(cx + cw - 1);
  if (p.m == 0) p.lm = p.rm = uint8_t(p.lm & p.rm);
  // Source bit of the first pixel of display byte b: 8 * b + shift.
  int shift = ss - x;
  p.r = mod8(shift);
  p.li = floor_div8(8 * b0 + shift);
  // An edge byte may take a neighbour byte outside the row; its bits land only under the
  // byte's mask, so any byte of the row does in its place.
  auto clamp = [bs](int i) { return std::clamp(i, 0, bs - 1); };
  int ri = p.li + p.m;
  p.la = clamp(p.li), p.lb = clamp(p.li + 1), p.ra = clamp(ri), p.rb = clamp(ri + 1);
  return p;
}

TK_BLIT_INLINE uint8_t shifted(const uint8_t* src, int a, int b, int r) {
  return uint8_t((src[a] << r) | (src[b] >> (8 - r)));  // r == 0: the second byte drops out
}

// One row by itself: only bytes of the row are read. The middle bytes have both their source
// bytes inside the row.
template <int W>
TK_BLIT_INLINE void put_row_inside(const RowPlan& p, const Shifter<W>& sh, uint8_t* d,
                                   const uint8_t* src) {
  put_masked(d, shifted(src, p.la, p.lb, p.r), p.lm);
  if (p.m == 0) return;
  sh.run(d + 1, src + p.li + 1, p.m - 1);
  put_masked(d + p.m, shifted(src, p.ra, p.rb, p.r), p.rm);
}

// Rows as long as the display lines, which follow each other in memory as the stored rows do:
// the source bits of a plane are one stream, shifted in one run over all rows but the last.
// The run writes whole lines; the edge bytes then get back their pixels outside the masks. It
// goes in batches of rows so that the edge bytes are still in the cache when they are mended.
template <int W, class S>
TK_BLIT_INLINE void put_planes_stream(const S& s, const RowPlan& p, const Shifter<W>& sh,
                                      const uint8_t* in, int cy, int rows, size_t plane_bytes) {
  constexpr int kLine = S::kBytesPerLine, kBatch = 32;
  const int m = p.m;
  const uint8_t lm = p.lm, rm = p.rm;
  uint8_t left[kBatch], right[kBatch];
  for (int k = S::kPlanes - 1; k >= 0; --k, in += plane_bytes) {
    uint8_t* d = s.row(k, cy);
    const uint8_t* src = in + p.li;
    for (int j0 = 0; j0 < rows - 1; j0 += kBatch) {
      const int n = std::min(kBatch, rows - 1 - j0);
      uint8_t* e = d + j0 * kLine;
      // An edge byte under a full mask needs nothing kept.
      if (lm != 0xFF)
        for (int j = 0; j < n; ++j) left[j] = e[j * kLine];
      if (rm != 0xFF)
        for (int j = 0; j < n; ++j) right[j] = e[j * kLine + m];
      sh.run(e, src + j0 * kLine, n * kLine);
      if (lm != 0xFF)
        for (int j = 0; j < n; ++j) put_masked(e + j * kLine, left[j], uint8_t(~lm));
      if (rm != 0xFF)
        for (int j = 0; j < n; ++j) put_masked(e + j * kLine + m, right[j], uint8_t(~rm));
    }
    put_row_inside(p, sh, d + (rows - 1) * kLine, in + size_t(rows - 1) * kLine);
  }
}

// All rows of all planes. Edge bytes are taken from the source bytes nearest the row's own:
// that reads one byte either side of the row, the byte before being the previous row's or the
// record header's, the byte after the next row's, except after the very last row, which goes
// by itself.
template <int W, class S>
TK_BLIT_INLINE void put_planes(const S& s, const RowPlan& p, const uint8_t* in, int bs, int cy,
                               int rows, size_t plane_bytes) {
  const int b0 = p.b0, m = p.m, r = p.r;
  const uint8_t lm = p.lm, rm = p.rm;
  const Shifter<W> sh(r);
  const bool last_alone = p.li + m + 1 >= bs;
  if (S::contiguous && b0 == 0 && m == S::kBytesPerLine - 1 && bs == S::kBytesPerLine && rows > 1) {
    put_planes_stream(s, p, sh, in, cy, rows, plane_bytes);
    return;
  }
  for (int k = S::kPlanes - 1; k >= 0; --k, in += plane_bytes) {
    const uint8_t* src = in + p.li;
    int whole = (k == 0 && last_alone) ? rows - 1 : rows;
    for (int j = 0; j < whole; ++j, src += bs) {
      uint8_t* d = s.row(k, cy + j) + b0;
      put_masked(d, shifted(src, 0, 1, r), lm);
      sh.run(d + 1, src + 1, m - 1);
      put_masked(d + m, shifted(src, m, m + 1, r), rm);
    }
    if (whole < rows) put_row_inside(p, sh, s.row(k, cy + whole) + b0, in + size_t(whole) * bs);
  }
}
template <class S>
TK_BLIT_WIDE void put_planes_wide(const S& s, const RowPlan& p, const uint8_t* in, int bs, int cy,
                                  int rows, size_t plane_bytes) {
  put_planes<32>(s, p, in, bs, cy, rows, plane_bytes);
}
template <class S>
void put_planes_narrow(const S& s, const RowPlan& p, const uint8_t* in, int bs, int cy, int rows,
                       size_t plane_bytes) {
  put_planes<16>(s, p, in, bs, cy, rows, plane_bytes);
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
  if (S::contiguous && cx == 0 && cw == s.width && s.width == 8 * S::kBytesPerLine && x == 0 &&
      ss == 0 && bs == S::kBytesPerLine && cy == y && ch == h) {
    for (int k = S::kPlanes - 1; k >= 0; --k, in += plane_bytes)
      std::memcpy(s.row(k, y), in, plane_bytes);
    return;
  }
  const RowPlan p = plan_row(x, cx, cw, bs, ss);
  in += size_t(cy - y) * bs;
  if (wide_lanes())
    put_planes_wide(s, p, in, bs, cy, ch, plane_bytes);
  else
    put_planes_narrow(s, p, in, bs, cy, ch, plane_bytes);
}

// Line `first` + d * i goes to `first` + d * (i - n) for i < lines: lines go in the order that
// reads each one before it is overwritten, and within a row the two lines are different ones.
// Each row is one span put from the source line, edges under their masks.
template <class S>
void move_lines(const S& s, int first, int lines, int d, int n, int b0, int b1, uint8_t lm,
                uint8_t rm) {
  static_assert(S::kBytesPerLine % 16 == 0, "lines of whole granules");
  const Span p(b0, b1, lm, rm, S::kBytesPerLine);
  by_shape(
      p, [&](auto shape) __attribute__((always_inline)) {
        for (int k = 0; k < S::kPlanes; ++k)
          for (int i = 0; i < lines; ++i) {
            const uint8_t* from = s.row(k, first + d * i);
            auto src = [from](Granule & out, int at) __attribute__((always_inline)) {
              load<16>(out, from + at);
            };
            put_span<decltype(shape)::value>(s.row(k, first + d * (i - n)), p, src);
          }
      });
}

// Rows y + n .. y + h - 1 move up by n (up) or rows y .. y + h - 1 - n move down by n.
template <class S>
void scroll(const S& s, int x, int y, int w, int h, int n, bool up) {
  if (!clip(s.width, s.height, x, y, w, h) || n <= 0 || n >= h) return;
  const int lines = h - n;
  if (S::contiguous && x == 0 && w == 8 * S::kBytesPerLine) {
    for (int k = 0; k < S::kPlanes; ++k) {
      uint8_t* top = s.row(k, y);
      size_t line = S::kBytesPerLine, moved = size_t(lines) * line;
      if (up)
        std::memmove(top, top + n * line, moved);
      else
        std::memmove(top + n * line, top, moved);
    }
    return;
  }
  int b0 = floor_div8(x), b1 = floor_div8(x + w - 1);
  uint8_t lm = left_mask(x), rm = right_mask(x + w - 1);
  if (b0 == b1) lm = rm = uint8_t(lm & rm);
#if TK_BLIT_HAS_WIDEST
  if (S::contiguous && b1 - b0 >= kStreamSpan && widest_lanes() && lines_on_granules(s)) {
    move_stream(s, up ? y : y + n, up ? y + n : y, lines, b0, b1, lm, rm);
    return;
  }
#endif
  // Up: line y + n + i goes to y + i; down: line y + lines - 1 - i goes to y + h - 1 - i.
  const int first = up ? y + n : y + lines - 1, d = up ? 1 : -1;
  move_lines(s, first, lines, d, n, b0, b1, lm, rm);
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
