#pragma once
// Text attributes and the double-byte character slot of the window record.
#include <cstdint>

#include "toolkit/display/surface.h"

namespace tk {

// A Hangul font of three component fonts and its glyph-set selection table (3 x 2 x 22).
struct linkedin_hanfont_t {
  const uint8_t* HAN1;
  const uint8_t* HAN2;
  const uint8_t* HAN3;
  const uint8_t* fontindex;
};

void hnormattr();
void registerhanfont(linkedin_hanfont_t* font);
// Draws one double-byte character at absolute pixels: 0, or -1 when there is no glyph for it.
int _hputch16x16(int c1, int c2, int px, int py);

}  // namespace tk
