// Double-byte characters: the registered Hangul font and the glyph of one two-byte code, composed
// into a buffer on the stack for every character drawn (nothing is cached). A Johab syllable
// takes one component glyph per initial, vowel and final; which set each comes from depends on
// the other two, so that, say, an initial is drawn narrower beside a wide vowel.
#include <cstring>

#include "toolkit/display/attr.h"
#include "toolkit/display/text.h"

namespace tk {

// clang-format off
const uint8_t _commoncodeindex[96] = {
    // initial codes 0-31
    0xFF, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
    15, 16, 17, 18, 19, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    // vowel codes 0-31
    0xFF, 0xFF, 0, 1, 2, 3, 4, 5, 0xFF, 0xFF, 6, 7, 8, 9, 10, 11,
    0xFF, 0xFF, 12, 13, 14, 15, 16, 17, 0xFF, 0xFF, 18, 19, 20, 21, 0xFF, 0xFF,
    // final codes 0-31
    0xFF, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
    15, 16, 0xFF, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 0xFF, 0xFF,
};
// clang-format on
const uint8_t* _codeindex = _commoncodeindex;

hanja_fn __hputhanja = nullptr;

void registerhanfont(linkedin_hanfont_t* font) {
  _CW->HAN = font;
  _CW->HAN1 = font ? font->HAN1 : nullptr;
  _CW->HAN2 = font ? font->HAN2 : nullptr;
  _CW->HAN3 = font ? font->HAN3 : nullptr;
  _CW->fontindex = font ? font->fontindex : nullptr;
}

namespace {

constexpr int kGlyph = 32;
constexpr int kIniSet = 19 * kGlyph, kMedSet = 21 * kGlyph, kFinSet = 27 * kGlyph;

void or_glyph(uint8_t* dst, const uint8_t* src) {
  for (int i = 0; i < kGlyph; ++i) dst[i] |= src[i];
}

// The glyph number t of a symbol or Hanja second byte, or -1.
int symbol_index(int c2) {
  if (c2 >= 0x31 && c2 <= 0x7E) return c2 - 0x31;
  if (c2 >= 0x91 && c2 <= 0xFE) return c2 - 0x43;
  return -1;
}

bool compose_hangul(int c1, int c2, uint8_t* buf) {
  const window_t* w = _CW;
  if (!w->HAN1 || !w->HAN2 || !w->HAN3 || !w->fontindex || !_codeindex) return false;
  int ini = _codeindex[(c1 & 0x7C) >> 2];
  int med = _codeindex[32 + (((c1 & 3) << 3) | (c2 >> 5))];
  int fin = _codeindex[64 + (c2 & 0x1F)];
  if (ini == 0xFF || med == 0xFF || fin == 0xFF) return false;
  const uint8_t* set = w->fontindex;  // [section][has final][index], 2 x 22 a section
  int row = fin ? 22 : 0;
  if (ini)
    std::memcpy(buf, w->HAN1 + kIniSet * set[row + med] + kGlyph * (ini - 1), kGlyph);
  else
    std::memset(buf, 0, kGlyph);
  if (med) or_glyph(buf, w->HAN2 + kMedSet * set[44 + row + ini] + kGlyph * (med - 1));
  if (fin) or_glyph(buf, w->HAN3 + kFinSet * set[88 + 22 + med] + kGlyph * (fin - 1));
  return true;
}

// The glyph of a double-byte code into buf; false when there is none.
bool make_glyph(int c1, int c2, uint8_t* buf) {
  if (c1 == _HGR1st) {
    if (!_CW->HGR) return false;
    if (c2 < _HGR2nd) c2 = _HGR2nd;
    std::memcpy(buf, _CW->HGR + kGlyph * (c2 - 0x80), kGlyph);
    return true;
  }
  if (c1 >= 0xD9 && c1 <= 0xDE) {
    int t = symbol_index(c2);
    if (!_CW->KSS || t < 0) return false;
    std::memcpy(buf, _CW->KSS + kGlyph * ((c1 - 0xD9) * 188 + t), kGlyph);
    return true;
  }
  if (c1 >= 0xE0 && c1 <= 0xF9) {
    int t = symbol_index(c2);
    if (!__hputhanja || t < 0) return false;
    __hputhanja(buf, (c1 - 0xE0) * 188 + t, kGlyph);
    return true;
  }
  return compose_hangul(c1, c2, buf);
}

}  // namespace

int _hputch16x16(int c1, int c2, int px, int py) {
  uint8_t buf[kGlyph];
  if (!make_glyph(c1 & 0xFF, c2 & 0xFF, buf) || !_CW->hputfont) return -1;
  if (!_CW->isnormattr) _applyattr(_CW->hanattr, buf);
  _drawglyph(_CW->hputfont, 16, px, py, buf);
  return 0;
}

int _hputchpxy(int c1, int c2, int x, int y) {
  if (!_CW->hputchapxy) return -1;
  return _CW->hputchapxy(c1, c2, _absx(x), _absy(y));
}

}  // namespace tk
