// Text attributes: the glyph transforms and the calls that put them into the current window's
// two attribute sets. Once an attribute has been set, glyphs take the copying path until
// hnormattr, even when the attribute is switched off again.
#include "toolkit/display/attr.h"

#include <initializer_list>

namespace tk {

void _makereverse8x16(uint8_t* glyph) {
  for (int r = 0; r < 16; ++r) glyph[r] = uint8_t(~glyph[r]);
}

void _makereverse16x16(uint8_t* glyph) {
  for (int i = 0; i < 32; ++i) glyph[i] = uint8_t(~glyph[i]);
}

void _makeframe8x16(uint8_t* glyph) {
  glyph[0] = uint8_t(~glyph[0]);
  glyph[15] = uint8_t(~glyph[15]);
  for (int r = 1; r < 15; ++r) glyph[r] ^= 0x81;
}

void _makeframe16x16(uint8_t* glyph) {
  for (int i : {0, 1, 30, 31}) glyph[i] = uint8_t(~glyph[i]);
  for (int r = 1; r < 15; ++r) {
    glyph[2 * r] ^= 0x80;
    glyph[2 * r + 1] ^= 0x01;
  }
}

void _applyattr(const attrfuncp_t& set, uint8_t* glyph) {
  for (attrfunc_t f : {set.bold, set.outline, set.threed, set.faint, set.shadow, set.under,
                       set.frame, set.block, set.reverse})
    if (f) f(glyph);
}

namespace {

// One attribute: its member in both sets and the transforms that go there.
void set_attr(int v, attrfunc_t attrfuncp_t::*member, attrfunc_t han, attrfunc_t eng,
              int (*state)()) {
  if (v != 0 && v != 1) {
    _CW->lastattr = state();
    return;
  }
  _CW->lastattr = v;
  _CW->isnormattr = false;
  _CW->hanattr.*member = v ? han : nullptr;
  _CW->engattr.*member = v ? eng : nullptr;
}

}  // namespace

int isreverse() {
  return _CW->hanattr.reverse != nullptr;
}

int isframe() {
  return _CW->hanattr.frame != nullptr;
}

void hsetreverse(int v) {
  set_attr(v, &attrfuncp_t::reverse, _makereverse16x16, _makereverse8x16, isreverse);
}

void hsetframe(int v) {
  set_attr(v, &attrfuncp_t::frame, _makeframe16x16, _makeframe8x16, isframe);
}

void hnormattr() {
  _CW->isnormattr = true;
  _CW->lastattr = false;
  _CW->hanattr = attrfuncp_t{};
  _CW->engattr = attrfuncp_t{};
}

}  // namespace tk
