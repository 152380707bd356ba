// The few services of the mouse driver (interrupt 33h) that the pointer layer needs.
#include "toolkit/input/mouse.h"

namespace tk {

int16_t _mouiactive = 0, _mouibtnnum = 0;
uint16_t _mouiversion = 0;
int16_t _evnhandlerinstalled = 0;

namespace {
uint16_t s_oldmask = 0;
pc::MouseHandler s_oldhandler = nullptr;

pc::Regs call(uint16_t ax, uint16_t cx = 0, uint16_t dx = 0) {
  pc::Regs r;
  r.ax = ax, r.cx = cx, r.dx = dx;
  pc::int33(r);
  return r;
}
}  // namespace

int moui_init() {
  if (!pc::mouse_vector_present()) return -1;
  pc::Regs r = call(0x00);
  if (r.ax != 0xFFFF) return -1;
  // FFFFh in BX is how older drivers say "two buttons".
  int buttons = r.bx == 0xFFFF ? 2 : r.bx;
  if (call(0x21).ax != 0xFFFF) return -1;
  _mouibtnnum = int16_t(buttons);
  _mouiactive = 1;
  _evnhandlerinstalled = 0;  // the reset dropped any handler
  _mouiversion = call(0x24).bx;
  return _mouibtnnum;
}

void moui_close() {
  if (!_mouiactive) return;
  call(0x00);
  _mouiactive = 0;
  _mouibtnnum = 0;
  _evnhandlerinstalled = 0;
}

void moui_moveto(int x, int y) {
  if (_mouiactive) call(0x04, uint16_t(x), uint16_t(y));
}

void moui_setwindow(int x1, int y1, int x2, int y2) {
  if (!_mouiactive) return;
  call(0x07, uint16_t(x1), uint16_t(x2));
  call(0x08, uint16_t(y1), uint16_t(y2));
}

void moui_setspeed(int h, int v) {
  if (!_mouiactive) return;
  call(0x0F, uint16_t(h ? h : 8), uint16_t(v ? v : 16));
}

void moui_installevnhandler(int mask, pc::MouseHandler handler) {
  if (!_mouiactive || _evnhandlerinstalled) return;
  pc::Regs r;
  r.ax = 0x14, r.cx = uint16_t(mask);
  pc::MouseHandler h = handler;
  pc::int33(r, &h);
  s_oldmask = r.cx;
  s_oldhandler = h;
  _evnhandlerinstalled = 1;
}

void moui_uninstallevnhandler() {
  if (!_mouiactive || !_evnhandlerinstalled) return;
  pc::Regs r;
  r.ax = 0x14, r.cx = s_oldmask;
  pc::MouseHandler h = s_oldhandler;
  pc::int33(r, &h);
  _evnhandlerinstalled = 0;
}

void mou_evnhandler(const pc::Regs& r) {
  mou_hookevn(r.ax, r.bx, r.cx, r.dx);
}

void _moui_reset() {
  _mouiactive = _mouibtnnum = 0;
  _mouiversion = 0;
  _evnhandlerinstalled = 0;
  s_oldmask = 0;
  s_oldhandler = nullptr;
}

}  // namespace tk
