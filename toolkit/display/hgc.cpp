// The Hercules driver family: one bit per pixel, 640 x 400, 80 bytes a line in four interleaved
// 8 KB banks of the page at _dispseg. Colour 0 is dark and anything else lit; glyphs are drawn
// lit on dark whatever colours they are given.
#include <algorithm>

#include "pc/services.h"
#include "toolkit/display/blit_glyph.h"
#include "toolkit/display/blit_image.h"
#include "toolkit/display/driver.h"
#include "toolkit/display/text.h"

namespace tk {

namespace {

struct Mono {
  static constexpr int kPlanes = 1;
  static constexpr int kBytesPerLine = 80;
  static constexpr bool contiguous = false;
  uint8_t* base;
  int width, height;
  uint8_t* row(int, int y) const { return base + (y & 3) * 0x2000 + (y >> 2) * kBytesPerLine; }
  static uint8_t fill(int color, int) { return color ? 0xFF : 0x00; }
};

Mono find_surface() {
  Mono s;
  uint32_t off = (_dispseg == 0xB800) ? 0x8000 : 0;
  s.base = pc::vram_mono() + off;
  s.width = std::clamp<int>(_pxwidth, 0, 640);
  s.height = std::clamp<int>(_pyheight, 0, 400);  // four banks of 8 KB hold 400 lines at most
  return s;
}

const Mono& surface() {
  return _keptsurface<Mono, find_surface>();
}

constexpr int kLit = 1, kDark = 0;

}  // namespace

void HGC_hclrscr(int x, int y, int w, int h, int color) {
  blit::fill_rect(surface(), x, y, w, h, color);
}
void HGC_hhline(int x, int y, int length, int color) {
  blit::fill_rect(surface(), x, y, length, 1, color);
}
void HGC_hvline(int x, int y, int length, int color) {
  blit::vline(surface(), x, y, length, color);
}
void HGC_hputpixel(int x, int y, int color) {
  blit::put_pixel(surface(), x, y, color);
}
int HGC_hgetpixel(int x, int y) {
  return blit::get_pixel(surface(), x, y);
}

void HGC_hputfont8x16(int x, int y, const uint8_t* g, int, int) {
  blit::put_glyph_run(surface(), x, y, &g, 1, kLit, kDark);
}
void HGC_hputfont8x16run(int x, int y, const uint8_t* const* glyphs, int n, int, int) {
  blit::put_glyph_run(surface(), x, y, glyphs, n, kLit, kDark);
}
void HGC_hputfont16x16(int x, int y, const uint8_t* g, int, int) {
  blit::put_glyph(surface(), x, y, g, 2, kLit, kDark, true, 1, 1);
}
void HGC_hputfont8nx16m(int x, int y, const uint8_t* g, int, int) {
  blit::put_glyph(surface(), x, y, g, 1, kLit, kDark, true, _xmag, _ymag);
}
void HGC_hputfont16nx16m(int x, int y, const uint8_t* g, int, int) {
  blit::put_glyph(surface(), x, y, g, 2, kLit, kDark, true, _xmag, _ymag);
}
void HGC_hputORfont8x16(int x, int y, const uint8_t* g, int, int) {
  blit::put_glyph(surface(), x, y, g, 1, kLit, kDark, false, 1, 1);
}
void HGC_hputORfont16x16(int x, int y, const uint8_t* g, int, int) {
  blit::put_glyph(surface(), x, y, g, 2, kLit, kDark, false, 1, 1);
}
void HGC_hputORfont8nx16m(int x, int y, const uint8_t* g, int, int) {
  blit::put_glyph(surface(), x, y, g, 1, kLit, kDark, false, _xmag, _ymag);
}
void HGC_hputORfont16nx16m(int x, int y, const uint8_t* g, int, int) {
  blit::put_glyph(surface(), x, y, g, 2, kLit, kDark, false, _xmag, _ymag);
}

void HGC_hgetimage(int x, int y, int w, int h, uint8_t* data) {
  blit::get_image(surface(), x, y, w, h, data);
}
void HGC_hputimage(int x, int y, int w, int h, const uint8_t* data) {
  blit::put_image(surface(), x, y, w, h, data);
}
void HGC_hscroll(int x, int y, int w, int h, int n) {
  blit::scroll(surface(), x, y, w, h, n, true);
}
void HGC_hbackscroll(int x, int y, int w, int h, int n) {
  blit::scroll(surface(), x, y, w, h, n, false);
}

void HGC_hputsprite(int x, int y, int w, int h, const uint8_t* shape, const uint8_t* mask) {
  const window_t* win = _sprwinp ? _sprwinp : &_fullscrwin;
  blit::put_sprite(surface(), x, y, w, h, shape, mask, win->left, win->top, win->right,
                   win->bottom);
}

void HGC_hsaveregs() {}
void HGC_hloadregs() {}

}  // namespace tk
