#pragma once
// Row work in vector lanes: filling, copying and shifting the bytes of one display line. The row
// loops are built twice, in 16-byte lanes for any x86-64 and in 32-byte lanes for processors
// that have them, picked once at run time (the scroll's block stream also in 64-byte lanes, see
// blit_stream.h); tests set narrow_only to run the 16-byte build on any processor. Vectors go by
// reference only: a 32-byte vector passed by value would change the calling convention of the
// 16-byte build.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace tk::blit {

// The row loops run once a line; forced inline so that what they hoist stays hoisted.
#define TK_BLIT_INLINE inline __attribute__((always_inline))

inline bool narrow_only = false;
#if defined(__x86_64__) && defined(__GNUC__)
#define TK_BLIT_WIDE __attribute__((target("avx2")))
inline bool wide_lanes() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes && !narrow_only;
}
#define TK_BLIT_HAS_WIDEST 1
#define TK_BLIT_WIDEST __attribute__((target("avx512bw")))
inline bool widest_lanes() {
  static const bool yes = __builtin_cpu_supports("avx512bw");
  return yes && !narrow_only;
}
#else
#define TK_BLIT_WIDE
inline bool wide_lanes() {
  return false;
}
#define TK_BLIT_HAS_WIDEST 0
#endif

template <int W>
struct Lane {
  typedef uint8_t v __attribute__((vector_size(W)));
};

template <int W>
TK_BLIT_INLINE void load(typename Lane<W>::v& to, const uint8_t* p) {
  std::memcpy(&to, p, W);
}
template <int W>
TK_BLIT_INLINE void store(uint8_t* p, const typename Lane<W>::v& v) {
  std::memcpy(p, &v, W);
}

// A 16-byte vector: the unit of the span writer below.
typedef Lane<16>::v Granule;

// Granules to load masks from: kEdges + 16 - a has 0xFF at bytes a and up, kOneByte + 16 - a
// at byte a alone (0 <= a <= 16).
alignas(32) inline constexpr uint8_t kEdges[32] = {
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
alignas(32) inline constexpr uint8_t kOneByte[32] = {0, 0, 0, 0, 0, 0, 0, 0,   0,
                                                     0, 0, 0, 0, 0, 0, 0, 0xFF};

// Bytes b0 .. b1 of a display line of `line` bytes, b0 under mask lm and b1 under rm (b0 == b1:
// one joined mask), written in the line's 16-byte granules (line offsets 0, 16, ...): the first
// and the last granule blended under their masks, those between stored whole. Display lines
// start on 16-byte boundaries, so these accesses are aligned and none straddles a cache line (a
// row of unaligned 32-byte stores takes about twice as long). A span of at most 16 bytes across
// two granules is one window of its own instead, one blend rather than two. Both ends are read
// before anything is stored, so no load waits on a store. Made once for all the rows of a
// rectangle; the masks come from the tables above, without byte stores that a vector load would
// wait for.
struct Span {
  int g0, g1;          // first and last granule (g0 == g1: one window)
  int w0;              // where the first window starts
  Granule head, tail;  // their masks (one window: head is the joined one)

  TK_BLIT_INLINE Span(int b0, int b1, uint8_t lm, uint8_t rm, int line) {
    const bool one = b1 - b0 < 16;
    g0 = b0 >> 4, g1 = one ? g0 : b1 >> 4;
    w0 = !one || (b1 >> 4) == g0 ? 16 * g0 : std::min(b0, line - 16);
    // Bytes a .. of the first window, .. t - 1 of the last.
    const int a = b0 - w0, t = one ? b1 - w0 + 1 : (b1 & 15) + 1;
    const Granule l = Granule{} + uint8_t(~lm), r = Granule{} + uint8_t(~rm);
    Granule from, one_l, to, one_r;
    load<16>(from, kEdges + 16 - a);
    load<16>(one_l, kOneByte + 16 - a);
    head = from & ~(one_l & l);
    load<16>(to, kEdges + 16 - t);
    load<16>(one_r, kOneByte + 17 - t);
    Granule last = ~to & ~(one_r & r);
    if (one)
      head &= last;
    else
      tail = last;
  }
};

// The shapes of a span: one window, or an edge granule at each end and Sh - 1 whole ones
// between (kMany: as many as there are), so that the row loop of a shape is straight code.
constexpr int kOneGranule = 0, kMany = 5;

// Puts a span of shape Sh into one line; src(out, at) gives the 16 source bytes for line bytes
// at .. at + 15 (only the bytes under the masks count).
template <int Sh, class Src>
TK_BLIT_INLINE void put_span(uint8_t* line, const Span& p, const Src& src) {
  Granule s, d;
  src(s, p.w0);
  load<16>(d, line + p.w0);
  d ^= (d ^ s) & p.head;
  if (Sh == kOneGranule) {
    store<16>(line + p.w0, d);
    return;
  }
  Granule s2, d2;
  src(s2, 16 * p.g1);
  load<16>(d2, line + 16 * p.g1);
  d2 ^= (d2 ^ s2) & p.tail;
  const int middle = Sh == kMany ? p.g1 - p.g0 - 1 : Sh - 1;
#pragma GCC unroll 4
  for (int g = p.g0 + 1; g <= p.g0 + middle; ++g) {
    Granule m;
    src(m, 16 * g);
    store<16>(line + 16 * g, m);
  }
  store<16>(line + p.w0, d);
  store<16>(line + 16 * p.g1, d2);
}

// Runs rows(shape) with the span's shape as a constant, so that the row loop inside has no
// branch on it: rows is a generic lambda whose loop calls put_span<decltype(shape)::value>.
template <class Rows>
TK_BLIT_INLINE void by_shape(const Span& p, const Rows& rows) {
  switch (p.g0 == p.g1 ? kOneGranule : std::min(p.g1 - p.g0, int(kMany))) {
    case kOneGranule:
      return rows(std::integral_constant<int, kOneGranule>{});
    case 1:
      return rows(std::integral_constant<int, 1>{});
    case 2:
      return rows(std::integral_constant<int, 2>{});
    case 3:
      return rows(std::integral_constant<int, 3>{});
    case 4:
      return rows(std::integral_constant<int, 4>{});
    default:
      return rows(std::integral_constant<int, kMany>{});
  }
}

// Copies n bytes between distinct lines reading only those bytes: 16-byte moves, or for fewer
// two overlapping moves of 8, 4 or 2 bytes, all kept inline (a span is at most a line, too
// short for a library call to pay).
TK_BLIT_INLINE void copy_span(uint8_t* __restrict to, const uint8_t* __restrict from, int n) {
  typedef uint8_t v16 __attribute__((vector_size(16)));
  auto move = [&](int i) __attribute__((always_inline)) {
    v16 a;
    std::memcpy(&a, from + i, 16);
    __asm__("" : "+x"(a));  // whole-vector moves, not pieces or a library call
    std::memcpy(to + i, &a, 16);
  };
  auto pair = [&](auto word) __attribute__((always_inline)) {
    constexpr int k = sizeof word;
    decltype(word) a, b;
    std::memcpy(&a, from, k);
    std::memcpy(&b, from + n - k, k);
    std::memcpy(to, &a, k);
    std::memcpy(to + n - k, &b, k);
  };
  if (n >= 16) {
    int i = 0;
    for (; i + 16 <= n; i += 16) move(i);
    if (i < n) move(n - 16);  // the tail, overlapping the last move
  } else if (n >= 8) {
    pair(uint64_t{});
  } else if (n >= 4) {
    pair(uint32_t{});
  } else if (n >= 2) {
    pair(uint16_t{});
  } else if (n == 1) {
    to[0] = from[0];
  }
}

// out[i] = in[i] << r | in[i + 1] >> (8 - r) for i < n, reading in[0 .. n]; 0 <= r <= 7.
// W bytes a step in 16-bit lanes; the byte masks drop what a lane shift carries across the
// byte boundary. The masks are made once for all the rows of an image.
template <int W>
class Shifter {
 public:
  TK_BLIT_INLINE explicit Shifter(int r) : r_(r) {
    const uint16_t lo = uint16_t((0xFF << r) & 0xFF), hi = uint16_t(0xFF >> (8 - r));
    ml_ = v{} + uint16_t(lo | lo << 8), mr_ = v{} + uint16_t(hi | hi << 8);
  }
  TK_BLIT_INLINE void run(uint8_t* __restrict out, const uint8_t* __restrict in, int n) const {
    if (r_ == 0) {
      copy_span(out, in, n);
    } else if (n >= W) {
      int i = 0;
      for (; i + W <= n; i += W) step<v>(out + i, in + i);
      if (i < n) step<v>(out + n - W, in + n - W);  // the tail, overlapping the last step
    } else if (W > 16 && n >= 16) {
      step<h>(out, in);
      step<h>(out + n - 16, in + n - 16);
    } else {
      for (int i = 0; i < n; ++i) out[i] = uint8_t((in[i] << r_) | (in[i + 1] >> (8 - r_)));
    }
  }

 private:
  typedef uint16_t v __attribute__((vector_size(W)));
  typedef uint16_t h __attribute__((vector_size(16)));
  template <class V>
  TK_BLIT_INLINE void step(uint8_t* out, const uint8_t* in) const {
    V a, b, ml, mr;
    std::memcpy(&a, in, sizeof a);
    std::memcpy(&b, in + 1, sizeof b);
    std::memcpy(&ml, &ml_, sizeof ml);
    std::memcpy(&mr, &mr_, sizeof mr);
    V o = ((a << r_) & ml) | ((b >> (8 - r_)) & mr);
    std::memcpy(out, &o, sizeof o);
  }
  int r_;
  v ml_, mr_;
};

}  // namespace tk::blit
