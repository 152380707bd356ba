#pragma once
// The drawing surface of the screen toolkit: start-up and shut-down, display modes, the window
// record and its coordinate rule, rectangles, lines, pixels and the error state.
#include <cstdint>

namespace tk {

using sint = int16_t;

struct linkedin_hanfont_t;

// Nine glyph transforms applied in place to a glyph copy (text attributes).
using attrfunc_t = void (*)(uint8_t* glyph);
struct attrfuncp_t {
  attrfunc_t bold, outline, threed, faint, shadow, under, frame, block, reverse;
};

// Glyph primitive: draws a glyph at absolute pixels.
using font_fn = void (*)(int x, int y, const uint8_t* glyph, int fore, int back);
using hputch_fn = int (*)(int c1, int c2, int px, int py);
using eputch_fn = int (*)(int c, int px, int py);
using autoscroll_fn = void (*)();

struct window_t {
  sint left, top, right, bottom;  // absolute, inclusive
  sint width, height;
  sint charspace, linespace;
  sint apx, apy;  // text cursor, absolute
  sint forecolor, backcolor;
  bool isnormattr, lastattr;
  attrfuncp_t hanattr, engattr;
  linkedin_hanfont_t* HAN;
  const uint8_t *HAN1, *HAN2, *HAN3;
  const uint8_t* fontindex;  // 3 x 2 x 22
  const uint8_t* ENG;
  const uint8_t* AUX;
  const uint8_t *HGR, *EGR, *KSS;
  hputch_fn hputchapxy;
  eputch_fn eputchapxy;
  font_fn* hputfont;  // points at a driver slot, not at a function
  font_fn* eputfont;
  autoscroll_fn autoscroll;
  sint tabsize;
  sint textjustify;
  char hputchbuf;
};

extern window_t* _CW;  // current window
extern window_t* _FW;  // full-screen window
extern window_t _defwin;
extern window_t _fullscrwin;

// Display mode state.
extern sint _hanmode;  // 0 before start-up, 1 Hercules, 2 EGA, 3 VGA 16 colours, 4 VGA 256
extern sint _pxwidth, _pyheight, _pxmax, _pymax, _bpsl, _hmaxcolor;
extern uint16_t _dispseg;
extern sint _page, _isega, _isgraphmode, _crtmode, _bank;
extern uint16_t _lastSCW;
extern sint _errorcode;
extern sint _allowmodesetting;
extern sint _homepx, _homepy;  // top-left of the screen (0, 0)

// The colour map: 16 colour numbers, 0-15 in order; neither program changes it.
extern sint _colormap[16];

// Installed by initstdhan.
extern void (*hsetgraphmode)();
extern void (*hrestorecrtmode)();

using init_fn = int (*)(int mode);
void inithan(init_fn init, int mode, linkedin_hanfont_t* hanfont, const uint8_t* engfont);
int initstdhan(int mode);
void registerengfont(const uint8_t* font);
void closehan();
int hgraphresult();
[[noreturn]] void puterr(const char* message, int status);

using link_fn = void (*)();
using select_fn = void (*)(int device);
void linkhan(const link_fn* table);                  // null-terminated
void selecthan(const select_fn* table, int device);  // null-terminated
int _autoselect(int mode);
extern const link_fn _stdhan_HGCEGA_all_link[];
extern const link_fn _stdhan_EGA_all_link[];
extern const select_fn _all_select[];

int hsetwindowpxy(window_t* w, int left, int top, int right, int bottom, int forecolor,
                  int backcolor, const window_t* model);
void hgotopxy(int x, int y);

int hsolidbarpxy(int x1, int y1, int x2, int y2, int color);
void hhline(int x, int y, int length, int color);
void hvline(int x, int y, int length, int color);
void hputpixel(int x, int y, int color);
int hgetpixel(int x, int y);

// The rectangle check: 0 with *x2, *y2 as inclusive ends and *w, *h, or -21 (also kept in
// _errorcode).
int _calcrectpsize(int x1, int y1, int* x2, int* y2, int* w, int* h);
// The coordinate rule: window-relative for values >= 0, absolute -v for negative ones.
int _absx(int x);
int _absy(int y);

// Start-up state back to what it is before the first start-up: no mode, empty slots, default
// windows, exit handler not yet registered (tests; each module has its own reset, this calls
// them all).
void reset_surface();
void reset_display();

// Error codes.
constexpr int kErrNoDisplay = -11;
constexpr int kErrRect = -21;
constexpr int kErrMemory = -22;

}  // namespace tk
