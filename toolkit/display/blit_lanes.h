#pragma once
// The lane widths of the row loops: they are built twice, in 16-byte lanes for any x86-64 and in
// 32-byte lanes for processors that have them, picked once at run time. Tests set narrow_only to
// run the 16-byte build on any processor.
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
#else
#define TK_BLIT_WIDE
inline bool wide_lanes() {
  return false;
}
#endif

}  // namespace tk::blit
