// The pointer layer: the toolkit's own sprite, moved from the driver's event handler and kept
// off every rectangle that a drawing operation announces.
#include "toolkit/display/driver.h"
#include "toolkit/display/image.h"
#include "toolkit/display/surface.h"
#include "toolkit/input/mouse.h"

namespace tk {

int16_t _mouactive = 0;
moucursor__t _moucursor = {};
uint8_t* _mouscrbuf = nullptr;
mouwin_t _mouwin = {};
mouarea_t _mouhidarea0 = {};
int16_t _moucurapx = 0, _moucurapy = 0;
int16_t _mouhiddenlevel = -1;
int16_t _moufrozenlevel = 0, _mouisdisplayed = 0, _mouinhidarea = 0;
int16_t _mouxfactor = 1, _mouyfactor = 1;
uint16_t _moucurevn = 0, _moucurbtnstat = 0;
void (*_mouhookevn)(int evn, int btnstat, int x, int y) = nullptr;
int16_t _mouconflictcnt = 0, _moureentrancecnt = 0;

namespace {

struct ModeSetting {
  int16_t xfactor, yfactor, hspeed, vspeed;
};
// By _hanmode: Hercules, EGA, VGA 16 colours, VGA 256 colours.
constexpr ModeSetting kModes[5] = {
    {1, 1, 0, 0}, {8, 8, 1, 1}, {1, 1, 8, 11}, {1, 1, 8, 8}, {1, 1, 16, 19}};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};
Rect s_saved;  // the part of the screen held in _mouscrbuf
bool s_exit_registered = false;

void close_at_exit() {
  mou_close();
}

bool overlaps(int x, int y, const mouarea_t& a) {
  if (!a.active) return false;
  int x1 = x - _moucursor.hotspotx, y1 = y - _moucursor.hotspoty;
  int x2 = x1 + _moucursor.width - 1, y2 = y1 + _moucursor.height - 1;
  return x1 <= a.right && a.left <= x2 && y1 <= a.bottom && a.top <= y2;
}

void show_sprite(int x, int y) {
  Rect r{x - _moucursor.hotspotx, y - _moucursor.hotspoty, _moucursor.width, _moucursor.height};
  int sx = r.x, sy = r.y;
  if (r.x < 0) r.w += r.x, r.x = 0;
  if (r.y < 0) r.h += r.y, r.y = 0;
  if (r.x + r.w - 1 > _pxmax) r.w = _pxmax - r.x + 1;
  if (r.y + r.h - 1 > _pymax) r.h = _pymax - r.y + 1;
  if (r.w <= 0 || r.h <= 0) r = Rect{};  // wholly off the screen: nothing to save or draw
  s_saved = r;
  if (r.w > 0) {
    _hgetimage(r.x, r.y, r.w, r.h, _mouscrbuf + 4);
    _hputsprite(sx, sy, _moucursor.width, _moucursor.height, _moucursor.shape, _moucursor.bitmask);
  }
  _mouisdisplayed = 1;
}

void hide_sprite() {
  if (!_mouisdisplayed) {
    ++_mouconflictcnt;
    return;
  }
  if (s_saved.w > 0) _hputimage(s_saved.x, s_saved.y, s_saved.w, s_saved.h, _mouscrbuf + 4);
  _mouisdisplayed = 0;
}

// The pointer goes to absolute (x, y); drawn there only when it is on the screen.
void move_pointer(int x, int y) {
  if (_mouhiddenlevel == 0) {
    _hsaveregs();
    if (!_mouinhidarea) hide_sprite();
    _mouinhidarea = overlaps(x, y, _mouhidarea0);
    if (!_mouinhidarea) show_sprite(x, y);
    _hloadregs();
  }
  _moucurapx = int16_t(x);
  _moucurapy = int16_t(y);
}

}  // namespace

const moucursor__t* mou__findvalidcursor(const moucursor__t* cursor) {
  // A chain is a few records; the bound keeps a looped chain from hanging the start-up.
  for (int n = 0; cursor && n < 16; ++n, cursor = cursor->nextcursor)
    if (cursor->maxcolor == _hmaxcolor) return cursor;
  return nullptr;
}

int mou_init(const moucursor__t* cursor) {
  if (!_isgraphmode) return -1;
  if (_mouactive) mou_close();
  const moucursor__t* c = mou__findvalidcursor(cursor);
  if (!c) return -1;
  if (c->width <= 0 || c->height <= 0 || c->hotspotx < 0 || c->hotspotx >= c->width ||
      c->hotspoty < 0 || c->hotspoty >= c->height || !c->shape || !c->bitmask)
    return -1;
  _moucursor = *c;
  int32_t size = himagesize(0, 0, -_moucursor.width, -_moucursor.height);
  if (size < 0) return -1;
  _mouscrbuf = static_cast<uint8_t*>(pc::farmalloc(uint32_t(size)));
  if (!_mouscrbuf) return -1;
  if (moui_init() == -1) {
    pc::farfree(_mouscrbuf);
    _mouscrbuf = nullptr;
    return -1;
  }
  _mouactive = 1;
  const ModeSetting& m = kModes[_hanmode >= 0 && _hanmode <= 4 ? _hanmode : 0];
  _mouxfactor = m.xfactor;
  _mouyfactor = m.yfactor;
  moui_setspeed(m.hspeed, m.vspeed);
  mou_setwindowpxy(_homepx, _homepy, _pxmax, _pymax);
  _moucurapx = int16_t(_mouwin.left + _moucursor.hotspotx);
  _moucurapy = int16_t(_mouwin.top + _moucursor.hotspoty);
  _sprwinp = &_fullscrwin;
  _mouhidarea0.active = 0;
  _mouinhidarea = 0;
  _mouisdisplayed = 0;
  _mouhiddenlevel = -1;
  _moufrozenlevel = 0;
  _moucurevn = _moucurbtnstat = 0;
  if (!s_exit_registered && pc::atexit(close_at_exit) == 0) s_exit_registered = true;
  moui_installevnhandler(0x1F, mou_evnhandler);
  return 0;
}

int mou_close() {
  if (!_mouactive) return -1;
  --_moufrozenlevel;
  if (_mouhiddenlevel == 0 && !_mouinhidarea && _mouisdisplayed) hide_sprite();
  moui_uninstallevnhandler();
  moui_close();
  _mouactive = 0;
  pc::farfree(_mouscrbuf);
  _mouscrbuf = nullptr;
  _mouhidarea0.active = 0;
  _mouinhidarea = 0;
  _mouisdisplayed = 0;
  _mouhiddenlevel = -1;
  _moufrozenlevel = 0;
  _moucurevn = _moucurbtnstat = 0;
  return 0;
}

void mou_show() {
  if (!_mouactive || _mouhiddenlevel == 0) return;
  if (++_mouhiddenlevel != 0) return;
  _mouinhidarea = overlaps(_moucurapx, _moucurapy, _mouhidarea0);
  if (!_mouinhidarea) show_sprite(_moucurapx, _moucurapy);
}

void mou_moveto(int x, int y) {
  if (!_mouactive || x < 0 || x >= _mouwin.width || y < 0 || y >= _mouwin.height) return;
  int ax = _mouwin.left + x, ay = _mouwin.top + y;
  --_moufrozenlevel;
  _moucurevn = 1;
  moui_moveto(ax * _mouxfactor, ay * _mouyfactor);
  move_pointer(ax, ay);
  ++_moufrozenlevel;
}

void mou_gotoxy(int column, int row, int dx, int dy) {
  int x = _CW->charspace * (column - 1) + dx;
  int y = _CW->linespace * (row - 1) + dy;
  mou_moveto(x, y);  // outside the pointer window it does nothing
}

int mou_setwindowpxy(int left, int top, int right, int bottom) {
  if (!_mouactive || left < 0 || top < 0 || left > _pxmax || top > _pymax || right == 0 ||
      bottom == 0)
    return -1;
  if (right < 0) right = left - right - 1;
  if (bottom < 0) bottom = top - bottom - 1;
  if (left > right || top > bottom) return -1;
  _mouwin = {int16_t(left),
             int16_t(top),
             int16_t(right),
             int16_t(bottom),
             int16_t(right - left + 1),
             int16_t(bottom - top + 1)};
  moui_setwindow(left * _mouxfactor, top * _mouyfactor, right * _mouxfactor, bottom * _mouyfactor);
  mou_moveto(_moucursor.hotspotx, _moucursor.hotspoty);
  return 0;
}

void mou_hookevn(int evn, int btnstat, int x, int y) {
  if (!_mouactive) return;
  if (_moufrozenlevel != 0) evn &= ~MEV_MOVE;
  if (!evn) return;
  --_moufrozenlevel;
  _moucurevn = uint16_t(evn);
  x = int(uint16_t(x) / unsigned(_mouxfactor));
  y = int(uint16_t(y) / unsigned(_mouyfactor));
  if (_mouhookevn) _mouhookevn(evn, btnstat, x, y);
  if (evn & MEV_MOVE) move_pointer(x, y);
  if (evn & 0x1E) _moucurbtnstat = uint16_t(btnstat);
  ++_moufrozenlevel;
}

void mou__entry(int x, int y, int w, int h) {
  if (_isega) x = 0, y = 0, w = _pxwidth, h = _pyheight;
  if (_mouhidarea0.active) ++_moureentrancecnt;  // brackets do not nest: the new one wins
  _mouhidarea0 = {1, int16_t(x), int16_t(y), int16_t(x + w - 1), int16_t(y + h - 1)};
  --_moufrozenlevel;
  if (!_mouinhidarea) {
    _mouinhidarea = overlaps(_moucurapx, _moucurapy, _mouhidarea0);
    if (_mouinhidarea) hide_sprite();
  }
  ++_moufrozenlevel;
}

void mou__exit() {
  if (!_mouhidarea0.active) ++_moureentrancecnt;
  _mouhidarea0.active = 0;
  --_moufrozenlevel;
  if (_mouinhidarea) {
    _mouinhidarea = 0;
    if (_mouactive && _mouhiddenlevel == 0) show_sprite(_moucurapx, _moucurapy);
  }
  ++_moufrozenlevel;
}

void _mou_reset() {
  if (_mouactive) mou_close();
  _moucursor = {};
  _mouwin = {};
  _mouhidarea0 = {};
  _moucurapx = _moucurapy = 0;
  _mouxfactor = _mouyfactor = 1;
  _mouhookevn = nullptr;
  _mouconflictcnt = _moureentrancecnt = 0;
  s_saved = Rect{};
  s_exit_registered = false;
}

}  // namespace tk
