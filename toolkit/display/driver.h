#pragma once
// The display-driver layer: 20 primitive slots (current slot plus one per device), the link and
// select functions that fill them, the two driver families (16-colour planar and Hercules), the
// adapter detection and the Hercules mode set.
#include <cstdint>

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

void LINK_EGA_all();
void LINK_HGC_all();
void SELECT_all(int device);

// Device numbers.
constexpr int HGC = 1, EGA = 2, VGA = 3, HIC = 4;

extern window_t* _sprwinp;  // the window that clips _hputsprite (the full screen)

int _detectgraph();  // -1, 3, 4, 5, 7 or 9
int _detecthgc();    // 1 when a Hercules card answers
void _sethgcgraphmode(int page, int fill);

void farmemcpy(uint8_t* dst, const uint8_t* src, unsigned n);
void farmemadd(uint8_t* dst, const uint8_t* src, unsigned n);

}  // namespace tk
