#pragma once
// Text output: strings laid out in character cells, output modes, magnification, and the 8 x 16
// Latin font.
#include <cstdint>

#include "toolkit/display/surface.h"

namespace tk {

struct putfont_t {
  font_fn* hputfont;
  font_fn* eputfont;
  sint charspace, linespace;
};
extern const putfont_t _putfont16;     // opaque
extern const putfont_t _putORfont16;   // transparent
extern const putfont_t _putORfontx16;  // transparent and magnified

extern sint _xmag, _ymag;
extern sint _noctrlcode, _islinefeednewline;

// 128 glyphs of 16 bytes for the codes 0x00-0x7F, code page 437 shapes.
extern const uint8_t _ENGMD1_font[2048];

void hsetoutputmode(const putfont_t* mode);
void hsetenlarge(int xmag, int ymag);
void hputspxy(int x, int y, const char* text);
void hputsnpxy(int x, int y, int n, const char* text);
int hprintfpxy(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));

int _eputch8x16(int c, int px, int py);
int _eputchpxy(int c, int x, int y);
// The line feed of the layout rectangle whose bottom is the current window's: py moves down a
// line, or stays on the last line and autoscroll runs.
void _linefeed(int* py);
// The line editor's line feed: py never advances; when a second line below py would leave the
// window and the window scrolls, py goes up a line and autoscroll runs.
void _linefeed2(const window_t* window, int* py);
// Draws a glyph `width` (8 or 16) pixels wide through a primitive slot, bracketed for the mouse
// layer with the area it covers in the slot's magnification.
void _drawglyph(font_fn* slot, int width, int px, int py, const uint8_t* glyph);

// Magnification and the text switches back to their start values (tests).
void reset_text();

}  // namespace tk
