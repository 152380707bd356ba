#pragma once
// The display-driver layer: the primitive slots (current slot plus one per device), the link and
// select functions that fill them, the two driver families (16-colour planar and Hercules), the
// adapter detection and the Hercules mode set. Beside the twenty primitives of the slot table a
// twenty-first slot draws a run of opaque 8 x 16 glyphs in one call, for the string output.
#include <cstdint>

#include "pc/services.h"
#include "toolkit/display/surface.h"

namespace tk {

using rectop_fn = void (*)(int x, int y, int w, int h, int arg);  // clrscr (colour), scrolls (n)
using getimage_fn = void (*)(int x, int y, int w, int h, uint8_t* data);
using putimage_fn = void (*)(int x, int y, int w, int h, const uint8_t* data);
using line_fn = void (*)(int x, int y, int length, int color);
using putpixel_fn = void (*)(int x, int y, int color);
using getpixel_fn = int (*)(int x, int y);
using regs_fn = void (*)();
using sprite_fn = void (*)(int x, int y, int w, int h, const uint8_t* shape, const uint8_t* mask);
// n glyphs of 16 bytes side by side from (x, y), 8 pixels apart: what n calls of the opaque
// 8 x 16 glyph primitive at x, x + 8, ... would draw, in one call.
using fontrun_fn = void (*)(int x, int y, const uint8_t* const* glyphs, int n, int fore, int back);

// Current slots (what drawing calls). Device slots are CN_HGC_..., CN_EGA_..., CN_VGA_...,
// CN_HIC_... with the same suffix.
extern rectop_fn _hbackscroll;
extern rectop_fn _hclrscr;
extern getimage_fn _hgetimage;
extern getpixel_fn _hgetpixel;
extern line_fn _hhline;
extern regs_fn _hloadregs;
extern font_fn _hputfont8x16;
extern font_fn _hputfont16x16;
extern font_fn _hputfont8nx16m;
extern font_fn _hputfont16nx16m;
extern putimage_fn _hputimage;
extern font_fn _hputORfont8x16;
extern font_fn _hputORfont16x16;
extern font_fn _hputORfont8nx16m;
extern font_fn _hputORfont16nx16m;
extern putpixel_fn _hputpixel;
extern sprite_fn _hputsprite;
extern regs_fn _hsaveregs;
extern rectop_fn _hscroll;
extern line_fn _hvline;
extern fontrun_fn _hputfont8x16run;

void LINK_EGA_all();
void LINK_HGC_all();
void SELECT_all(int device);

// The twenty primitives in slot-table order, then the glyph run, with their slot types.
#define TK_PRIMITIVES(X)        \
  X(hbackscroll, rectop_fn)     \
  X(hclrscr, rectop_fn)         \
  X(hgetimage, getimage_fn)     \
  X(hgetpixel, getpixel_fn)     \
  X(hhline, line_fn)            \
  X(hloadregs, regs_fn)         \
  X(hputfont8x16, font_fn)      \
  X(hputfont16x16, font_fn)     \
  X(hputfont8nx16m, font_fn)    \
  X(hputfont16nx16m, font_fn)   \
  X(hputimage, putimage_fn)     \
  X(hputORfont8x16, font_fn)    \
  X(hputORfont16x16, font_fn)   \
  X(hputORfont8nx16m, font_fn)  \
  X(hputORfont16nx16m, font_fn) \
  X(hputpixel, putpixel_fn)     \
  X(hputsprite, sprite_fn)      \
  X(hsaveregs, regs_fn)         \
  X(hscroll, rectop_fn)         \
  X(hvline, line_fn)            \
  X(hputfont8x16run, fontrun_fn)

// Device slots, the members of both families, and the per-primitive link and select calls.
#define TK_DECLARE_PRIMITIVE(name, type)                                  \
  extern type CN_HGC_##name, CN_EGA_##name, CN_VGA_##name, CN_HIC_##name; \
  void LINK_EGA_##name();                                                 \
  void LINK_HGC_##name();                                                 \
  void SELECT_##name(int device);
TK_PRIMITIVES(TK_DECLARE_PRIMITIVE)
#undef TK_DECLARE_PRIMITIVE

void EGA_hbackscroll(int x, int y, int w, int h, int n);
void EGA_hclrscr(int x, int y, int w, int h, int color);
void EGA_hgetimage(int x, int y, int w, int h, uint8_t* data);
int EGA_hgetpixel(int x, int y);
void EGA_hhline(int x, int y, int length, int color);
void EGA_hloadregs();
void EGA_hputfont8x16(int x, int y, const uint8_t* glyph, int fore, int back);
void EGA_hputfont16x16(int x, int y, const uint8_t* glyph, int fore, int back);
void EGA_hputfont8nx16m(int x, int y, const uint8_t* glyph, int fore, int back);
void EGA_hputfont16nx16m(int x, int y, const uint8_t* glyph, int fore, int back);
void EGA_hputimage(int x, int y, int w, int h, const uint8_t* data);
void EGA_hputORfont8x16(int x, int y, const uint8_t* glyph, int fore, int back);
void EGA_hputORfont16x16(int x, int y, const uint8_t* glyph, int fore, int back);
void EGA_hputORfont8nx16m(int x, int y, const uint8_t* glyph, int fore, int back);
void EGA_hputORfont16nx16m(int x, int y, const uint8_t* glyph, int fore, int back);
void EGA_hputpixel(int x, int y, int color);
void EGA_hputsprite(int x, int y, int w, int h, const uint8_t* shape, const uint8_t* mask);
void EGA_hsaveregs();
void EGA_hscroll(int x, int y, int w, int h, int n);
void EGA_hvline(int x, int y, int length, int color);
void EGA_hputfont8x16run(int x, int y, const uint8_t* const* glyphs, int n, int fore, int back);

void HGC_hbackscroll(int x, int y, int w, int h, int n);
void HGC_hclrscr(int x, int y, int w, int h, int color);
void HGC_hgetimage(int x, int y, int w, int h, uint8_t* data);
int HGC_hgetpixel(int x, int y);
void HGC_hhline(int x, int y, int length, int color);
void HGC_hloadregs();
void HGC_hputfont8x16(int x, int y, const uint8_t* glyph, int fore, int back);
void HGC_hputfont16x16(int x, int y, const uint8_t* glyph, int fore, int back);
void HGC_hputfont8nx16m(int x, int y, const uint8_t* glyph, int fore, int back);
void HGC_hputfont16nx16m(int x, int y, const uint8_t* glyph, int fore, int back);
void HGC_hputimage(int x, int y, int w, int h, const uint8_t* data);
void HGC_hputORfont8x16(int x, int y, const uint8_t* glyph, int fore, int back);
void HGC_hputORfont16x16(int x, int y, const uint8_t* glyph, int fore, int back);
void HGC_hputORfont8nx16m(int x, int y, const uint8_t* glyph, int fore, int back);
void HGC_hputORfont16nx16m(int x, int y, const uint8_t* glyph, int fore, int back);
void HGC_hputpixel(int x, int y, int color);
void HGC_hputsprite(int x, int y, int w, int h, const uint8_t* shape, const uint8_t* mask);
void HGC_hsaveregs();
void HGC_hscroll(int x, int y, int w, int h, int n);
void HGC_hvline(int x, int y, int length, int color);
void HGC_hputfont8x16run(int x, int y, const uint8_t* const* glyphs, int n, int fore, int back);

// What an empty slot holds: each ends the program with its fatal message and status 1.
[[noreturn]] void NULL_connector();
[[noreturn]] void HGC_notlinked();
[[noreturn]] void EGA_notlinked();
[[noreturn]] void VGA_notlinked();
[[noreturn]] void HIC_notlinked();

// Saved adapter registers (the emulated adapter keeps no register state, so they stay unused).
extern uint8_t _EGA_MMR;
extern uint8_t _EGA_GCR[9];

// Every slot back to its start value and the sprite window to the full screen (tests).
void reset_drivers();

// The drivers keep where the current mode's display memory lies from one call to the next (a
// glyph is too small a piece of work to look the planes up for), as long as the machine, the
// display segment and the mode's size stay.
template <class S, S (*Find)()>
const S& _keptsurface() {
  static S s;
  static unsigned machine = ~0u;
  static uint16_t seg = 0;
  static sint width = -1, height = -1;
  const unsigned now = pc::machine_generation();
  if (machine != now || seg != _dispseg || width != _pxwidth || height != _pyheight) {
    s = Find();
    machine = now, seg = _dispseg, width = _pxwidth, height = _pyheight;
  }
  return s;
}

// Device numbers.
constexpr int HGC = 1, EGA = 2, VGA = 3, HIC = 4;

extern window_t* _sprwinp;  // the window that clips _hputsprite (the full screen)

int _detectgraph();  // -1, 3, 4, 5, 7 or 9
int _detecthgc();    // 1 when a Hercules card answers
void _sethgcgraphmode(int page, int fill);

void farmemcpy(uint8_t* dst, const uint8_t* src, unsigned n);
void farmemadd(uint8_t* dst, const uint8_t* src, unsigned n);

}  // namespace tk
