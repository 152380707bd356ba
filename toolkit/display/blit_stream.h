#pragma once
// Moving the rows of a wide rectangle on lines that follow each other in memory, in 64-byte
// vectors for processors that have them: the rows of a plane are taken as one stream rather than
// a line at a time, so the moves stay on vector boundaries and cost about what a memmove of the
// block does.
#include <cstdint>

#include "toolkit/display/blit_lanes.h"

#if TK_BLIT_HAS_WIDEST
#include <immintrin.h>

namespace tk::blit {

// Whole lines as one stream of 64-byte vectors on 64-byte boundaries: each vector is loaded from
// the source lines, blended under the span's mask with what is there and stored, so the edges cost
// one blend each and no pass of their own. A vector's mask repeats every five vectors (four
// lines), so a span has five masks for each of the four places a line can start in a vector. The
// vectors at the two ends are cut to the lines by byte masks (what is masked off is neither read
// nor written). The stream runs forwards when the source lies after the destination and backwards
// otherwise, so each byte is read before it is overwritten.
template <int kLine>
class LineStream {
 public:
  static constexpr int W = 64;
  typedef Lane<W>::v V;
  static_assert((5 * W) % kLine == 0 && W < kLine && kLine < 256, "five vectors a period");

  LineStream() = default;
  TK_BLIT_INLINE TK_BLIT_WIDEST LineStream(int b0, int b1, uint8_t lm, uint8_t rm) {
    V base[5];
    for (int i = 0; i < 5; ++i) mask(base[i], W * i, uint8_t(b0), uint8_t(b1), lm, rm);
    // A stream whose first line starts lead bytes after a vector boundary: each mask is the end
    // of one made for lead 0 and the start of the next.
    for (int lead = 0; lead < W; lead += 16) {
      const __m512i at =
          _mm512_add_epi32(_mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                           _mm512_set1_epi32(16 - lead / 4));
      for (int i = 0; i < 5; ++i)
        masks_[lead / 16][i] =
            V(_mm512_permutex2var_epi32(__m512i(base[(i + 4) % 5]), at, __m512i(base[i])));
    }
  }

  // Lines to .. to + rows - 1 from from .. from + rows - 1 of the same plane; the lines start on
  // 16-byte boundaries.
  TK_BLIT_INLINE TK_BLIT_WIDEST void move(uint8_t* to, const uint8_t* from, int rows) const {
    const int total = rows * kLine, lead = int(uintptr_t(to) & (W - 1));
    // Vector q covers stream bytes W * q - lead .. + W - 1, q = 0 .. last.
    const int last = (total + lead - 1) / W;
    const uint64_t first_bytes = ~0ull << lead;
    const uint64_t last_bytes = ~0ull >> (W * (last + 1) - lead - total);
    V m[5];  // a copy the stores below cannot alias, kept in registers
    for (int i = 0; i < 5; ++i) m[i] = masks_[lead / 16][i];
    if (last == 0) {
      put_cut(to, from, -lead, m[0], first_bytes & last_bytes);
      return;
    }
    if (to < from) {
      put_cut(to, from, -lead, m[0], first_bytes);
      int q = 1;
      for (; q + 5 <= last && q % 5; ++q) put(to, from, W * q - lead, m[q % 5]);
      for (; q + 5 <= last; q += 5)
#pragma GCC unroll 5
        for (int i = 0; i < 5; ++i) put(to, from, W * (q + i) - lead, m[i]);
      for (; q < last; ++q) put(to, from, W * q - lead, m[q % 5]);
      put_cut(to, from, W * last - lead, m[last % 5], last_bytes);
    } else {
      put_cut(to, from, W * last - lead, m[last % 5], last_bytes);
      int q = last - 1;
      for (; q - 5 >= 0 && (q + 1) % 5; --q) put(to, from, W * q - lead, m[q % 5]);
      for (; q - 5 >= 0; q -= 5)
#pragma GCC unroll 5
        for (int i = 4; i >= 0; --i) put(to, from, W * (q - 4 + i) - lead, m[i]);
      for (; q > 0; --q) put(to, from, W * q - lead, m[q % 5]);
      put_cut(to, from, -lead, m[0], first_bytes);
    }
  }

 private:
  // The span's mask for the vector at stream offset o: byte j lies in column (o + j) mod kLine.
  TK_BLIT_INLINE static void mask(V& m, int o, uint8_t b0, uint8_t b1, uint8_t lm, uint8_t rm) {
    V col, line = V{} + uint8_t(kLine), lo = V{} + b0, hi = V{} + b1;
    load<W>(col, kColumns);
    col += uint8_t(o % kLine);
    col -= V(col >= line) & line;
    m = (V(col > lo) & V(col < hi)) | (V(col == lo) & lm) | (V(col == hi) & rm);
  }
  TK_BLIT_INLINE static void put(uint8_t* to, const uint8_t* from, int o, const V& m) {
    V s, d;
    load<W>(s, from + o);
    load<W>(d, to + o);
    d ^= (d ^ s) & m;
    store<W>(to + o, d);
  }
  TK_BLIT_INLINE TK_BLIT_WIDEST static void put_cut(uint8_t* to, const uint8_t* from, int o,
                                                    const V& m, uint64_t bytes) {
    const __m512i s = _mm512_maskz_loadu_epi8(bytes, from + o);
    const __m512i d = _mm512_maskz_loadu_epi8(bytes, to + o);
    _mm512_mask_storeu_epi8(to + o, bytes, _mm512_ternarylogic_epi32(__m512i(m), s, d, 0xCA));
  }
  static constexpr uint8_t kColumns[64] = {
      0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
      22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
      44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
  V masks_[W / 16][5];  // by where the stream starts after a vector boundary
};

template <class S>
TK_BLIT_WIDEST void move_stream(const S& s, int to, int from, int lines, int b0, int b1, uint8_t lm,
                                uint8_t rm) {
  // The last span's masks are kept: a text window scrolls the same span over and over.
  static LineStream<S::kBytesPerLine> st;
  static uint32_t kept = ~0u;
  const uint32_t key = uint32_t(b0) | uint32_t(b1) << 8 | uint32_t(lm) << 16 | uint32_t(rm) << 24;
  if (key != kept) st = LineStream<S::kBytesPerLine>(b0, b1, lm, rm), kept = key;
  for (int k = 0; k < S::kPlanes; ++k) st.move(s.row(k, to), s.row(k, from), lines);
}
// Whether every plane's lines start on 16-byte boundaries, as the stream's masks need.
template <class S>
bool lines_on_granules(const S& s) {
  for (int k = 0; k < S::kPlanes; ++k)
    if (uintptr_t(s.row(k, 0)) & 15) return false;
  return true;
}
// Spans at least this many bytes wide (less one) go as a stream.
constexpr int kStreamSpan = 31;

}  // namespace tk::blit

#endif
