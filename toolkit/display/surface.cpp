// Start-up and shut-down of the graphics screen, the windows and their coordinate rule, the
// rectangle check, bars, lines and pixels.
#include "toolkit/display/surface.h"

#include <climits>
#include <cstring>

#include "pc/services.h"
#include "toolkit/display/attr.h"
#include "toolkit/display/bracket.h"
#include "toolkit/display/driver.h"
#include "toolkit/display/text.h"

namespace tk {

namespace {

window_t default_window() {
  window_t w{};
  w.charspace = 8;
  w.linespace = 16;
  w.isnormattr = true;
  w.hputchapxy = _hputch16x16;
  w.eputchapxy = _eputch8x16;
  w.hputfont = &_hputfont16x16;
  w.eputfont = &_hputfont8x16;
  w.tabsize = 8;
  return w;
}

void no_mode_change() {}

bool closehan_registered = false;

// Clamps a 64-bit coordinate into int, so that no argument can overflow the arithmetic.
int to_int(long long v) {
  return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
}

struct Mode {
  sint width, height, bpsl, maxcolor;
};
const Mode kModes[5] = {
    {0, 0, 0, 0}, {640, 400, 80, 1}, {640, 350, 80, 15}, {640, 480, 80, 15}, {320, 200, 320, 255}};

void set_graphics_mode() {
  if (_isgraphmode) return;
  pc::Regs r;
  r.ax = 0x0F00;
  pc::int10(r);
  _crtmode = r.al();
  _lastSCW = pc::peekw(0x40, 0x10);
  if (_page != 0 && _page != 1) _page = 0;
  uint16_t colour80 = uint16_t((_lastSCW & ~0x30) | 0x20);
  pc::Regs m;
  switch (_hanmode) {
    case 1:
      _sethgcgraphmode(_page, 0);
      _dispseg = _page ? 0xB800 : 0xB000;
      break;
    case 2:
      pc::pokew(0x40, 0x10, colour80);
      m.ax = 0x0010;
      pc::int10(m);
      m.ax = uint16_t(0x0500 | _page);
      pc::int10(m);
      _dispseg = _page ? 0xA800 : 0xA000;
      break;
    case 3:
      pc::pokew(0x40, 0x10, colour80);
      m.ax = 0x0012;
      pc::int10(m);
      _dispseg = 0xA000;
      _page = 0;
      break;
    case 4:
      pc::pokew(0x40, 0x10, colour80);
      m.ax = 0x0013;
      pc::int10(m);
      _dispseg = 0xA000;
      _bank = 0;
      break;
  }
  _CW->forecolor = 15;
  _CW->backcolor = 0;
  _isgraphmode = 1;
}

void restore_text_mode() {
  if (!_isgraphmode || _crtmode == 0) return;
  pc::pokew(0x40, 0x10, _lastSCW);
  pc::Regs r;
  r.ax = uint16_t(_crtmode & 0xFF);
  pc::int10(r);
  _isgraphmode = 0;
}

}  // namespace

window_t _defwin = default_window();
window_t _fullscrwin = default_window();
window_t* _CW = &_defwin;
window_t* _FW = &_fullscrwin;

sint _hanmode = 0;
sint _pxwidth = 0, _pyheight = 0, _pxmax = 0, _pymax = 0, _bpsl = 0, _hmaxcolor = 0;
uint16_t _dispseg = 0;
sint _page = 0, _isega = 0, _isgraphmode = 0, _crtmode = 0, _bank = 0;
uint16_t _lastSCW = 0;
sint _errorcode = 0;
sint _allowmodesetting = 1;
sint _homepx = 0, _homepy = 0;
sint _colormap[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

void (*hsetgraphmode)() = no_mode_change;
void (*hrestorecrtmode)() = no_mode_change;

void reset_surface() {
  _defwin = default_window();
  _fullscrwin = default_window();
  _CW = &_defwin;
  _FW = &_fullscrwin;
  _hanmode = _pxwidth = _pyheight = _pxmax = _pymax = _bpsl = _hmaxcolor = 0;
  _dispseg = 0;
  _page = _isega = _isgraphmode = _crtmode = _bank = 0;
  _lastSCW = 0;
  _errorcode = 0;
  _allowmodesetting = 1;
  hsetgraphmode = no_mode_change;
  hrestorecrtmode = no_mode_change;
  closehan_registered = false;
}

void reset_display() {
  reset_surface();
  reset_drivers();
  reset_text();
}

int initstdhan(int mode) {
  int adapter = _detectgraph();
  _isega = adapter == 3 ? 1 : 0;
  bool ok = false;
  switch (mode) {
    case 0:
      mode = adapter == 9 ? 3 : adapter == 3 ? 2 : adapter == 7 ? 1 : 0;
      ok = mode != 0;
      break;
    case 1:
      ok = _detecthgc() == 1;
      break;
    case 2:
      ok = adapter == 3 || adapter == 9;
      break;
    case 3:
    case 4:
      ok = adapter == 9;
      break;
    default:
      break;
  }
  if (!ok) return _errorcode = kErrNoDisplay;

  _hanmode = sint(mode);
  const Mode& m = kModes[mode];
  _pxwidth = m.width, _pyheight = m.height, _bpsl = m.bpsl, _hmaxcolor = m.maxcolor;
  _pxmax = sint(_pxwidth - 1), _pymax = sint(_pyheight - 1);
  hsetgraphmode = set_graphics_mode;
  hrestorecrtmode = restore_text_mode;
  if (_allowmodesetting) {
    hsetgraphmode();
  } else {
    _dispseg = mode == 1 ? 0xB000 : 0xA000;
    _isgraphmode = 1;
  }
  if (!closehan_registered) {
    pc::atexit(closehan);
    closehan_registered = true;
  }
  _CW = &_defwin;
  hsetwindowpxy(_CW, 0, 0, _pxmax, _pymax, 15, 0, nullptr);
  _fullscrwin = _defwin;
  hnormattr();
  return 0;
}

void inithan(init_fn init, int mode, linkedin_hanfont_t* hanfont, const uint8_t* engfont) {
  if (init) init(mode);
  registerhanfont(hanfont);
  registerengfont(engfont);
}

void registerengfont(const uint8_t* font) {
  _CW->ENG = font;
}

void closehan() {
  if (_allowmodesetting) hrestorecrtmode();
}

int hgraphresult() {
  int e = _errorcode;
  _errorcode = 0;
  return e;
}

void puterr(const char* message, int status) {
  if (_isgraphmode) hrestorecrtmode();
  if (message) pc::write_stderr(message, std::strlen(message));
  pc::exit(status);
}

int hsetwindowpxy(window_t* w, int left, int top, int right, int bottom, int forecolor,
                  int backcolor, const window_t* model) {
  if (!w || left < 0 || top < 0 || left > _pxmax || top > _pymax || right == 0 || bottom == 0)
    return -1;
  long long r = right < 0 ? (long long)left - right - 1 : right;
  long long b = bottom < 0 ? (long long)top - bottom - 1 : bottom;
  // Edges are 16-bit in the record; anything wider could not be stored.
  if (left > r || top > b || r > SHRT_MAX || b > SHRT_MAX) return -1;
  if (model)
    *w = *model;
  else
    *w = default_window();
  w->left = sint(left), w->top = sint(top), w->right = sint(r), w->bottom = sint(b);
  w->width = sint(r - left + 1), w->height = sint(b - top + 1);
  w->apx = w->left, w->apy = w->top;
  w->forecolor = sint(forecolor), w->backcolor = sint(backcolor);
  w->hputchbuf = 0;
  return 0;
}

void hgotopxy(int x, int y) {
  if (x < 0 || y < 0 || x > _CW->width - 1 || y > _CW->height - 1) return;
  _CW->apx = sint(_CW->left + x);
  _CW->apy = sint(_CW->top + y);
  _CW->hputchbuf = 0;
}

int _absx(int x) {
  return x >= 0 ? to_int((long long)_CW->left + x) : to_int(-(long long)x);
}
int _absy(int y) {
  return y >= 0 ? to_int((long long)_CW->top + y) : to_int(-(long long)y);
}

int _calcrectpsize(int x1, int y1, int* x2, int* y2, int* w, int* h) {
  long long ax = x1 >= 0 ? x1 : -(long long)x1, ay = y1 >= 0 ? y1 : -(long long)y1;
  long long limx = x1 >= 0 ? _CW->width - 1 : _pxmax;
  long long limy = y1 >= 0 ? _CW->height - 1 : _pymax;
  long long ex = *x2 >= 0 ? *x2 : ax - *x2 - 1, ey = *y2 >= 0 ? *y2 : ay - *y2 - 1;
  long long ww = ex - ax + 1, hh = ey - ay + 1;
  // A window may reach past the screen; what it would put there has no display memory.
  long long sx = x1 >= 0 ? _CW->left + ex : ex, sy = y1 >= 0 ? _CW->top + ey : ey;
  if (ex > limx || ey > limy || ww <= 0 || hh <= 0 || sx > _pxmax || sy > _pymax)
    return _errorcode = kErrRect;
  *x2 = int(ex), *y2 = int(ey), *w = int(ww), *h = int(hh);
  return 0;
}

int hsolidbarpxy(int x1, int y1, int x2, int y2, int color) {
  int w, h;
  if (_calcrectpsize(x1, y1, &x2, &y2, &w, &h) != 0) return kErrRect;
  int x = _absx(x1), y = _absy(y1);
  bool b = bracket_enter(x, y, w, h);
  _hclrscr(x, y, w, h, color);
  bracket_leave(b);
  return 0;
}

void hhline(int x, int y, int length, int color) {
  if (length < 1) return;
  x = _absx(x), y = _absy(y);
  bool b = bracket_enter(x, y, length, 1);
  _hhline(x, y, length, color);
  bracket_leave(b);
}

void hvline(int x, int y, int length, int color) {
  if (length < 1) return;
  x = _absx(x), y = _absy(y);
  bool b = bracket_enter(x, y, 1, length);
  _hvline(x, y, length, color);
  bracket_leave(b);
}

void hputpixel(int x, int y, int color) {
  x = _absx(x), y = _absy(y);
  bool b = bracket_enter(x, y, 1, 1);
  _hputpixel(x, y, color);
  bracket_leave(b);
}

int hgetpixel(int x, int y) {
  x = _absx(x), y = _absy(y);
  bool b = bracket_enter(x, y, 1, 1);
  int c = _hgetpixel(x, y);
  bracket_leave(b);
  return c;
}

}  // namespace tk
