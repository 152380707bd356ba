#pragma once
// Glyphs for both driver families, on the pixel helpers of blit.h: one glyph of 8 or 16 x 16
// pixels at any position and magnification, and a run of opaque 8 x 16 glyphs laid out row by
// row, the way the string output draws a line of text.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "toolkit/display/blit.h"
#include "toolkit/display/blit_lanes.h"

namespace tk::blit {

// Bytes of one row of a run's layout: a display line and a transpose block past it.
constexpr int kRunLine = 96;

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

// The usual case: a row width on a byte boundary, wholly on the screen, so that each glyph byte
// is one display byte per plane (ymag of them). The glyph is held in registers, eight bytes a
// word: a load between the display stores would wait on them whenever the processor takes their
// addresses for alike. Mag 1 is the unmagnified glyph with its rows unrolled; Mag 0 takes ymag
// as it comes.
template <int Bytes, bool Opaque, int Mag, class S>
void put_glyph_rows(const S& s, int x, int y, const uint8_t* glyph, int fore, int back, int ymag) {
  if (Mag) ymag = Mag;
  constexpr int kWords = 2 * Bytes;
  constexpr uint64_t kBytes = 0x0101010101010101u;
  uint64_t w[kWords] = {};
  if constexpr (std::endian::native == std::endian::little)
    std::memcpy(w, glyph, sizeof w);
  else
    for (int i = 0; i < 16 * Bytes; ++i) w[i / 8] |= uint64_t(glyph[i]) << (8 * (i % 8));
  for (int k = 0; k < S::kPlanes; ++k) {
    const uint64_t f = S::fill(fore, k) * kBytes, bk = S::fill(back, k) * kBytes;
    uint64_t v[kWords];
    for (int i = 0; i < kWords; ++i) v[i] = Opaque ? (w[i] & f) | (~w[i] & bk) : w[i];
    uint8_t* line = s.row(k, y) + (x >> 3);
    int ly = 0;
#pragma GCC unroll 16
    for (int r = 0; r < 16; ++r) {
      for (int rep = 0; rep < ymag; ++rep, ++ly) {
        uint8_t* __restrict p =
            S::contiguous ? line + ly * S::kBytesPerLine : s.row(k, y + ly) + (x >> 3);
        for (int b = 0; b < Bytes; ++b) {
          const int i = r * Bytes + b;
          const uint8_t g = uint8_t(v[i / 8] >> (8 * (i % 8)));
          p[b] = Opaque ? g : uint8_t((p[b] & ~g) | (g & uint8_t(f)));
        }
      }
    }
  }
}

template <class S>
void put_glyph_aligned(const S& s, int x, int y, const uint8_t* g, int bytes, int fore, int back,
                       bool opaque, int ymag) {
  if (bytes == 1 && ymag == 1)
    opaque ? put_glyph_rows<1, true, 1>(s, x, y, g, fore, back, 1)
           : put_glyph_rows<1, false, 1>(s, x, y, g, fore, back, 1);
  else if (bytes == 1)
    opaque ? put_glyph_rows<1, true, 0>(s, x, y, g, fore, back, ymag)
           : put_glyph_rows<1, false, 0>(s, x, y, g, fore, back, ymag);
  else if (ymag == 1)
    opaque ? put_glyph_rows<2, true, 1>(s, x, y, g, fore, back, 1)
           : put_glyph_rows<2, false, 1>(s, x, y, g, fore, back, 1);
  else
    opaque ? put_glyph_rows<2, true, 0>(s, x, y, g, fore, back, ymag)
           : put_glyph_rows<2, false, 0>(s, x, y, g, fore, back, ymag);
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

// The rows of up to 16 glyphs side by side: out[r] + at gets byte r of glyphs[0], glyphs[1], ...
// (16 bytes, glyphs past n read as blank). A 16 x 16 byte transpose in four rounds of
// interleaves, each doubling the glyphs that lie side by side.
TK_BLIT_INLINE void transpose16(uint8_t (*out)[kRunLine], int at, const uint8_t* const* glyphs,
                                int n) {
  typedef uint8_t b16 __attribute__((vector_size(16)));
  typedef uint16_t w8 __attribute__((vector_size(16)));
  typedef uint32_t d4 __attribute__((vector_size(16)));
  typedef uint64_t q2 __attribute__((vector_size(16)));
  b16 a[16], t[16];
  for (int i = 0; i < 16; ++i) {
    if (i < n)
      std::memcpy(&a[i], glyphs[i], 16);
    else
      a[i] = b16{};
  }
  // Bytes: t[i] rows 0-7, t[8 + i] rows 8-15 of glyphs 2i, 2i + 1.
  for (int i = 0; i < 8; ++i) {
    t[i] = __builtin_shufflevector(a[2 * i], a[2 * i + 1], 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21,
                                   6, 22, 7, 23);
    t[8 + i] = __builtin_shufflevector(a[2 * i], a[2 * i + 1], 8, 24, 9, 25, 10, 26, 11, 27, 12, 28,
                                       13, 29, 14, 30, 15, 31);
  }
  // Words: a[4h + i] rows 4h .. 4h + 3 of glyphs 4i .. 4i + 3.
  for (int half = 0; half < 2; ++half)
    for (int i = 0; i < 4; ++i) {
      w8 x = (w8)t[8 * half + 2 * i], y = (w8)t[8 * half + 2 * i + 1];
      a[8 * half + i] = (b16)__builtin_shufflevector(x, y, 0, 8, 1, 9, 2, 10, 3, 11);
      a[8 * half + 4 + i] = (b16)__builtin_shufflevector(x, y, 4, 12, 5, 13, 6, 14, 7, 15);
    }
  // Double words: t[2q], t[2q + 1] rows 2q, 2q + 1 of glyphs 0-7 and 8-15 (q = 0 .. 7).
  for (int q = 0; q < 4; ++q) {
    d4 g0 = (d4)a[4 * q], g1 = (d4)a[4 * q + 1], g2 = (d4)a[4 * q + 2], g3 = (d4)a[4 * q + 3];
    t[4 * q] = (b16)__builtin_shufflevector(g0, g1, 0, 4, 1, 5);
    t[4 * q + 1] = (b16)__builtin_shufflevector(g2, g3, 0, 4, 1, 5);
    t[4 * q + 2] = (b16)__builtin_shufflevector(g0, g1, 2, 6, 3, 7);
    t[4 * q + 3] = (b16)__builtin_shufflevector(g2, g3, 2, 6, 3, 7);
  }
  // Quad words: whole rows.
  for (int p = 0; p < 8; ++p) {
    q2 lo = (q2)t[2 * p], hi = (q2)t[2 * p + 1];
    b16 r0 = (b16)__builtin_shufflevector(lo, hi, 0, 2),
        r1 = (b16)__builtin_shufflevector(lo, hi, 1, 3);
    std::memcpy(out[2 * p] + at, &r0, 16);
    std::memcpy(out[2 * p + 1] + at, &r1, 16);
  }
}

// out[r] + at + j = byte r of glyph j, for j < n; a few glyphs go byte by byte, blocks of 16 go
// through the transpose (which writes up to 15 bytes past the last glyph).
TK_BLIT_INLINE void glyph_rows(uint8_t (*out)[kRunLine], int at, const uint8_t* const* glyphs,
                               int n) {
  int j = 0;
  for (; n - j >= 4; j += 16) transpose16(out, at + j, glyphs + j, n - j);
  for (; j < n; ++j)
    for (int r = 0; r < 16; ++r) out[r][at + j] = glyphs[j][r];
}

// An on-screen run of n <= 80 opaque 8 x 16 glyphs from (x, y): the glyph rows are laid out as
// display lines once (shifted to x's bit offset), then each plane's line is one span put.
template <int W, class S>
TK_BLIT_INLINE void glyph_run(const S& s, int x, int y, const uint8_t* const* glyphs, int n,
                              int fore, int back) {
  static_assert(S::kBytesPerLine % 16 == 0 && S::kBytesPerLine + 16 <= kRunLine);
  const int b0 = x >> 3, r = x & 7, b1 = (x + 8 * n - 1) >> 3;
  uint8_t lm = left_mask(x), rm = right_mask(x + 8 * n - 1);
  if (b0 == b1) lm = rm = uint8_t(lm & rm);
  const Span p(b0, b1, lm, rm, S::kBytesPerLine);
  alignas(32) uint8_t rows[16][kRunLine];
  // The edge windows hold bytes beside the run; they are masked out, but must hold something.
  for (int i = 0; i < 16; ++i) {
    std::memset(rows[i] + p.w0, 0, 16);
    std::memset(rows[i] + 16 * p.g1, 0, 16);
  }
  if (r == 0) {
    glyph_rows(rows, b0, glyphs, n);
  } else {
    // Byte j of a display row takes the low bits of glyph j - 1 and the high bits of glyph j:
    // the glyph rows with a blank byte either side, shifted right by r.
    alignas(32) uint8_t bits[16][kRunLine];
    glyph_rows(bits, 1, glyphs, n);
    const Shifter<W> sh(8 - r);
    for (int i = 0; i < 16; ++i) {
      bits[i][0] = 0, bits[i][n + 1] = 0;
      sh.run(rows[i] + b0, bits[i], n + 1);
    }
  }
  by_shape(
      p, [&](auto shape) __attribute__((always_inline)) {
        for (int k = 0; k < S::kPlanes; ++k) {
          // Set bits take fore's byte and clear bits back's: (g & (f ^ b)) ^ b.
          const uint8_t fb = uint8_t(S::fill(fore, k) ^ S::fill(back, k)), bk = S::fill(back, k);
          const Granule vx = Granule{} + fb, vb = Granule{} + bk;
          for (int i = 0; i < 16; ++i) {
            const uint8_t* row = rows[i];
            auto src = [&](Granule & out, int at) __attribute__((always_inline)) {
              load<16>(out, row + at);
              out = (out & vx) ^ vb;
            };
            put_span<decltype(shape)::value>(s.row(k, y + i), p, src);
          }
        }
      });
}
template <class S>
TK_BLIT_WIDE void glyph_run_wide(const S& s, int x, int y, const uint8_t* const* glyphs, int n,
                                 int fore, int back) {
  glyph_run<32>(s, x, y, glyphs, n, fore, back);
}
template <class S>
void glyph_run_narrow(const S& s, int x, int y, const uint8_t* const* glyphs, int n, int fore,
                      int back) {
  glyph_run<16>(s, x, y, glyphs, n, fore, back);
}

// One on-screen opaque 8 x 16 glyph, straight into display memory (a run's layout would cost
// more than the glyph): on a byte each glyph byte is one display byte; between bytes each row is
// one 16-bit store over the two display bytes it touches.
template <class S>
TK_BLIT_INLINE void glyph_alone(const S& s, int x, int y, const uint8_t* glyph, int fore,
                                int back) {
  const int r = x & 7;
  if (r == 0) {
    put_glyph_rows<1, true, 1>(s, x, y, glyph, fore, back, 1);
    return;
  }
  // Each row's two display bytes as one 16-bit piece in memory order, four rows a word, all in
  // registers (see put_glyph_rows).
  auto piece = [](uint8_t first, uint8_t second) __attribute__((always_inline)) {
    const uint8_t b[2] = {first, second};
    uint16_t w;
    std::memcpy(&w, b, 2);
    return uint64_t(w);
  };
  uint64_t w[4] = {};
#pragma GCC unroll 16
  for (int i = 0; i < 16; ++i)
    w[i / 4] |= piece(uint8_t(glyph[i] >> r), uint8_t(glyph[i] << (8 - r))) << (16 * (i % 4));
  const uint16_t m = uint16_t(piece(left_mask(x), uint8_t(~left_mask(x))));
  constexpr uint64_t kBytes = 0x0101010101010101u;
  for (int k = 0; k < S::kPlanes; ++k) {
    const uint64_t vx = (S::fill(fore, k) ^ S::fill(back, k)) * kBytes;
    const uint64_t vb = S::fill(back, k) * kBytes;
    uint64_t v[4];
    for (int q = 0; q < 4; ++q) v[q] = (w[q] & vx) ^ vb;
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i) {
      uint8_t* p = s.row(k, y + i) + (x >> 3);
      uint16_t d;
      std::memcpy(&d, p, 2);
      d ^= (d ^ uint16_t(v[i / 4] >> (16 * (i % 4)))) & m;
      std::memcpy(p, &d, 2);
    }
  }
}

// Below this many glyphs a run goes glyph by glyph: laying it out costs more.
constexpr int kRunFrom = 8;

// n opaque 8 x 16 glyphs side by side from (x, y), as n glyph puts 8 pixels apart would draw
// them. Of a run that is not wholly on the screen, the glyphs wholly inside go as a run and those
// across an edge one by one.
template <class S>
void put_glyph_run(const S& s, int x, int y, const uint8_t* const* glyphs, int n, int fore,
                   int back) {
  if (n <= 0 || !glyphs) return;
  const bool rows_inside = y >= 0 && (long long)y + 16 <= s.height;
  if (rows_inside && n <= S::kBytesPerLine && x >= 0 && (long long)x + 8LL * n <= s.width) {
    if (n < kRunFrom)
      for (int i = 0; i < n; ++i) glyph_alone(s, x + 8 * i, y, glyphs[i], fore, back);
    else if (wide_lanes())
      glyph_run_wide(s, x, y, glyphs, n, fore, back);
    else
      glyph_run_narrow(s, x, y, glyphs, n, fore, back);
    return;
  }
  // Glyphs i0 .. i1 - 1 lie wholly inside the screen's width, lo .. hi - 1 touch it.
  const long long x0 = x, i0 = std::clamp<long long>(x0 >= 0 ? 0 : (7 - x0) / 8, 0, n);
  const long long i1 = std::clamp<long long>(s.width >= x0 ? (s.width - x0) / 8 : 0, i0, n);
  const long long lo = std::max(i0 - 1, 0LL), hi = std::min<long long>(i1 + 1, n);
  auto alone = [&](long long i) {
    long long gx = x0 + 8 * i;
    if (gx > -8 && gx < s.width) put_glyph(s, int(gx), y, glyphs[i], 1, fore, back, true, 1, 1);
  };
  if (rows_inside && i1 > i0) {
    put_glyph_run(s, int(x0 + 8 * i0), y, glyphs + i0, int(i1 - i0), fore, back);
    for (long long i = lo; i < i0; ++i) alone(i);
    for (long long i = i1; i < hi; ++i) alone(i);
    return;
  }
  for (long long i = lo; i < hi; ++i) alone(i);
}

}  // namespace tk::blit
