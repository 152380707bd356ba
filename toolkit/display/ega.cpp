// The 16-colour planar driver family (EGA and the VGA 16-colour mode): four bit planes of 80
// bytes a line in segment _dispseg. The emulated adapter has no registers to program, so each
// member writes the effect of its register sequence straight into the planes.
#include <algorithm>

#include "pc/services.h"
#include "toolkit/display/blit_glyph.h"
#include "toolkit/display/blit_image.h"
#include "toolkit/display/driver.h"
#include "toolkit/display/text.h"

namespace tk {

namespace {

struct Planar {
  static constexpr int kPlanes = 4;
  static constexpr int kBytesPerLine = 80;
  static constexpr bool contiguous = true;
  uint8_t* base[4];
  int width, height;
  uint8_t* row(int k, int y) const { return base[k] + y * kBytesPerLine; }
  static uint8_t fill(int color, int k) { return ((color >> k) & 1) ? 0xFF : 0x00; }
};

// The visible surface of the current mode; lines that would not fit in the 64 KB planes from
// the page start are cut off.
Planar find_surface() {
  Planar s;
  uint32_t off = _dispseg >= 0xA000 ? uint32_t(_dispseg - 0xA000) * 16 : 0;
  if (off >= pc::kPlaneBytes) off = 0;
  for (int k = 0; k < 4; ++k) s.base[k] = pc::vram_plane(k) + off;
  int fit = int((pc::kPlaneBytes - off) / Planar::kBytesPerLine);
  s.width = std::clamp<int>(_pxwidth, 0, 8 * Planar::kBytesPerLine);
  s.height = std::clamp<int>(_pyheight, 0, fit);
  return s;
}

const Planar& surface() {
  return _keptsurface<Planar, find_surface>();
}

}  // namespace

void EGA_hclrscr(int x, int y, int w, int h, int color) {
  blit::fill_rect(surface(), x, y, w, h, color);
}
void EGA_hhline(int x, int y, int length, int color) {
  blit::fill_rect(surface(), x, y, length, 1, color);
}
void EGA_hvline(int x, int y, int length, int color) {
  blit::vline(surface(), x, y, length, color);
}
void EGA_hputpixel(int x, int y, int color) {
  blit::put_pixel(surface(), x, y, color);
}
int EGA_hgetpixel(int x, int y) {
  return blit::get_pixel(surface(), x, y);
}

void EGA_hputfont8x16(int x, int y, const uint8_t* g, int fore, int back) {
  blit::put_glyph_run(surface(), x, y, &g, 1, fore, back);
}
void EGA_hputfont8x16run(int x, int y, const uint8_t* const* glyphs, int n, int fore, int back) {
  blit::put_glyph_run(surface(), x, y, glyphs, n, fore, back);
}
void EGA_hputfont16x16(int x, int y, const uint8_t* g, int fore, int back) {
  blit::put_glyph(surface(), x, y, g, 2, fore, back, true, 1, 1);
}
void EGA_hputfont8nx16m(int x, int y, const uint8_t* g, int fore, int back) {
  blit::put_glyph(surface(), x, y, g, 1, fore, back, true, _xmag, _ymag);
}
void EGA_hputfont16nx16m(int x, int y, const uint8_t* g, int fore, int back) {
  blit::put_glyph(surface(), x, y, g, 2, fore, back, true, _xmag, _ymag);
}
void EGA_hputORfont8x16(int x, int y, const uint8_t* g, int fore, int back) {
  blit::put_glyph(surface(), x, y, g, 1, fore, back, false, 1, 1);
}
void EGA_hputORfont16x16(int x, int y, const uint8_t* g, int fore, int back) {
  blit::put_glyph(surface(), x, y, g, 2, fore, back, false, 1, 1);
}
void EGA_hputORfont8nx16m(int x, int y, const uint8_t* g, int fore, int back) {
  blit::put_glyph(surface(), x, y, g, 1, fore, back, false, _xmag, _ymag);
}
void EGA_hputORfont16nx16m(int x, int y, const uint8_t* g, int fore, int back) {
  blit::put_glyph(surface(), x, y, g, 2, fore, back, false, _xmag, _ymag);
}

void EGA_hgetimage(int x, int y, int w, int h, uint8_t* data) {
  blit::get_image(surface(), x, y, w, h, data);
}
void EGA_hputimage(int x, int y, int w, int h, const uint8_t* data) {
  blit::put_image(surface(), x, y, w, h, data);
}
void EGA_hscroll(int x, int y, int w, int h, int n) {
  blit::scroll(surface(), x, y, w, h, n, true);
}
void EGA_hbackscroll(int x, int y, int w, int h, int n) {
  blit::scroll(surface(), x, y, w, h, n, false);
}

void EGA_hputsprite(int x, int y, int w, int h, const uint8_t* shape, const uint8_t* mask) {
  const window_t* win = _sprwinp ? _sprwinp : &_fullscrwin;
  blit::put_sprite(surface(), x, y, w, h, shape, mask, win->left, win->top, win->right,
                   win->bottom);
}

// Nothing to save: the emulated adapter has no register state that drawing depends on.
void EGA_hsaveregs() {}
void EGA_hloadregs() {}

}  // namespace tk
