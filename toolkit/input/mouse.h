#pragma once
// The mouse layer: driver interface (moui_), pointer sprite with the drawing bracket (mou_), and
// the event queue (meq_).
#include <cstdint>

#include "pc/services.h"

namespace tk {

struct mouevnque_t {
  uint16_t evn;      // event bits
  uint16_t btnstat;  // bit 0 left, 1 right, 2 middle
  int16_t apx, apy;  // absolute screen pixels
  int32_t clock;     // BIOS ticks since program start
};

// Event bits.
constexpr uint16_t MEV_MOVE = 0x0001, MEV_LDOWN = 0x0002, MEV_LUP = 0x0004, MEV_RDOWN = 0x0008,
                   MEV_RUP = 0x0010, MEV_LDRAG = 0x0100, MEV_RDRAG = 0x0200, MEV_LDBLCLK = 0x0400,
                   MEV_RDBLCLK = 0x0800, MEV_OTHERBTN = 0x1000, MEV_MIDLDOWN = 0x2000,
                   MEV_MIDRDOWN = 0x4000;

struct moucursor__t {
  int16_t width, height;
  int16_t hotspotx, hotspoty;
  const uint8_t* shape;
  const uint8_t* bitmask;
  int16_t maxcolor;
  const moucursor__t* nextcursor;
};

extern const moucursor__t _mouarrow;      // mono picture, next: _mouarrow16
extern const moucursor__t _mouarrow16;    // 16 colours
extern const moucursor__t _mouarrowmono;  // mono, no next
extern const uint8_t* const _mouarrowmask;
extern const uint8_t* const _mouarrowshapemono;
extern const uint8_t* const _mouarrowshape16;

// Queue.
int meq_init(const moucursor__t* cursor);
mouevnque_t* meq_getevn();
void meq_clrallevn();
int meq_close();
void meq_putevn(int evn, int btnstat, int x, int y);
// Whether a button press waits in the queue (nothing is taken out).
bool meq_haspress();

extern mouevnque_t* _meq;  // the ring, allocated by meq_init
extern int16_t _meqlen, _meqcurpos, _meqlastpos, _meqactive;
extern uint16_t _meqcurevn;
extern int16_t _meqoverflowcnt, _meqmaxoverflowcnt;
extern int16_t _meqstoredownlbtnmovevn, _meqstoreuplbtnmovevn, _meqstoredownrbtnmovevn,
    _meqstoreuprbtnmovevn;
extern int16_t _meqdblclickthres;
extern int32_t _meqlastldown, _meqlastrdown;

// Pointer layer.
int mou_init(const moucursor__t* cursor);
int mou_close();
void mou_show();
void mou_moveto(int x, int y);
void mou_gotoxy(int column, int row, int dx, int dy);
int mou_setwindowpxy(int left, int top, int right, int bottom);
void mou__entry(int x, int y, int w, int h);
void mou__exit();
void mou_hookevn(int evn, int btnstat, int x, int y);
const moucursor__t* mou__findvalidcursor(const moucursor__t* cursor);

// The pointer window (absolute pixels) and the area a drawing operation has announced.
struct mouwin_t {
  int16_t left, top, right, bottom, width, height;
};
struct mouarea_t {
  int16_t active, left, top, right, bottom;
};

extern int16_t _mouactive;
extern moucursor__t _moucursor;
extern uint8_t* _mouscrbuf;
extern mouwin_t _mouwin;
extern mouarea_t _mouhidarea0;
extern int16_t _moucurapx, _moucurapy;
extern int16_t _mouhiddenlevel;  // -1 hidden; drawing brackets itself only at 0
extern int16_t _moufrozenlevel, _mouisdisplayed, _mouinhidarea;
extern int16_t _mouxfactor, _mouyfactor;
extern uint16_t _moucurevn, _moucurbtnstat;
extern void (*_mouhookevn)(int evn, int btnstat, int x, int y);
extern int16_t _mouconflictcnt, _moureentrancecnt;
void mou_evnhandler(const pc::Regs& r);

// Driver interface.
int moui_init();
void moui_close();
void moui_moveto(int x, int y);
void moui_setwindow(int x1, int y1, int x2, int y2);
void moui_setspeed(int h, int v);
void moui_installevnhandler(int mask, pc::MouseHandler handler);
void moui_uninstallevnhandler();
extern int16_t _mouiactive, _mouibtnnum;
extern uint16_t _mouiversion;
extern int16_t _evnhandlerinstalled;

// Tests put the layer back to its start state (closing what runs; a machine must be current).
void mou_reset_for_tests();
void _moui_reset();
void _mou_reset();
void _meq_reset();

}  // namespace tk
