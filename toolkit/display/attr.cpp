// Attribute reset, Hangul font registration and the double-byte character slot. Composition of
// the Hangul glyphs is not built yet: without it every double-byte character has no glyph.
#include "toolkit/display/attr.h"

namespace tk {

void hnormattr() {
  _CW->isnormattr = true;
  _CW->lastattr = false;
  _CW->hanattr = attrfuncp_t{};
  _CW->engattr = attrfuncp_t{};
}

void registerhanfont(linkedin_hanfont_t* font) {
  _CW->HAN = font;
  _CW->HAN1 = font ? font->HAN1 : nullptr;
  _CW->HAN2 = font ? font->HAN2 : nullptr;
  _CW->HAN3 = font ? font->HAN3 : nullptr;
  _CW->fontindex = font ? font->fontindex : nullptr;
}

int _hputch16x16(int, int, int, int) {
  return -1;
}

}  // namespace tk
