#pragma once
// A Hangul font whose every component glyph says which one it is: initial glyphs write their set
// and glyph number (each plus one) into bytes 0-1, vowels into bytes 10-11, finals into bytes
// 20-21, so the composed cell read back from the screen tells which three glyphs were ORed. It
// takes the installer's selection table.
#include <cstdint>
#include <vector>

#include "toolkit/display/attr.h"

namespace hantest {

struct TaggedFont {
  std::vector<uint8_t> han1 = tagged(10, 19, 0), han2 = tagged(4, 21, 10), han3 = tagged(4, 27, 20);
  tk::linkedin_hanfont_t record{han1.data(), han2.data(), han3.data(), tk::_fontindex10x4x4};

  static std::vector<uint8_t> tagged(int sets, int glyphs, int at) {
    std::vector<uint8_t> f(size_t(sets * glyphs * 32));
    for (int s = 0; s < sets; ++s)
      for (int g = 0; g < glyphs; ++g) {
        f[size_t((s * glyphs + g) * 32 + at)] = uint8_t(s + 1);
        f[size_t((s * glyphs + g) * 32 + at + 1)] = uint8_t(g + 1);
      }
    return f;
  }
};

// Which glyph of one component a composed cell holds: {set, glyph}, {-1, -1} for none.
struct Part {
  int set, glyph;
  bool operator==(const Part&) const = default;
};
inline Part part(const uint8_t* cell, int at) {
  return {cell[at] - 1, cell[at + 1] - 1};
}

}  // namespace hantest
