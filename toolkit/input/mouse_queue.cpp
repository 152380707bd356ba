// The mouse event queue: a ring filled from the driver's event handler and emptied by the
// programs' polling loops.
#include "toolkit/input/mouse.h"

namespace tk {

int16_t _meqlen = 32, _meqcurpos = 0, _meqlastpos = 0, _meqactive = 0;
uint16_t _meqcurevn = 0;
int16_t _meqoverflowcnt = 0, _meqmaxoverflowcnt = 0;
int16_t _meqstoredownlbtnmovevn = 1, _meqstoreuplbtnmovevn = 0, _meqstoredownrbtnmovevn = 0,
        _meqstoreuprbtnmovevn = 0;
int16_t _meqdblclickthres = 9;
int32_t _meqlastldown = 0, _meqlastrdown = 0;

mouevnque_t* _meq = nullptr;

namespace {
int16_t s_len = 0;  // the ring's real size, fixed while it runs even if _meqlen changes
}  // namespace

int meq_init(const moucursor__t* cursor) {
  if (_meqactive) meq_close();
  if (_meqlen < 2) return -1;
  _meq = static_cast<mouevnque_t*>(pc::farcalloc(uint32_t(_meqlen), sizeof(mouevnque_t)));
  if (!_meq) return -1;
  s_len = _meqlen;
  _meqcurpos = _meqlastpos = 0;
  _meqoverflowcnt = _meqmaxoverflowcnt = 0;
  // As if the last presses were just long enough ago: the first press is never a double click.
  _meqlastldown = _meqlastrdown = pc::clock() - _meqdblclickthres;
  _mouhookevn = meq_putevn;
  if (mou_init(cursor) != 0) {
    // Nothing runs: give the ring back rather than keep it for a queue that never fills.
    _mouhookevn = nullptr;
    pc::farfree(_meq);
    _meq = nullptr;
    return -1;
  }
  _meqactive = 1;
  return 0;
}

mouevnque_t* meq_getevn() {
  pc::interrupt_point();
  if (!_meqactive || _meqlastpos == _meqcurpos) return nullptr;
  mouevnque_t* e = &_meq[_meqlastpos];
  _meqlastpos = int16_t((_meqlastpos + 1) % s_len);
  return e;
}

bool meq_haspress() {
  if (!_meqactive) return false;
  for (int16_t i = _meqlastpos; i != _meqcurpos; i = int16_t((i + 1) % s_len))
    if (_meq[i].evn & (MEV_LDOWN | MEV_RDOWN)) return true;
  return false;
}

void meq_clrallevn() {
  pc::interrupt_point();
  if (_meqactive) _meqlastpos = _meqcurpos;
}

int meq_close() {
  int result = mou_close() == -1 ? -1 : 0;
  if (!_meqactive) return -1;
  _meqactive = 0;
  pc::farfree(_meq);
  _meq = nullptr;
  if (_mouhookevn == meq_putevn) _mouhookevn = nullptr;
  return result;
}

void meq_putevn(int evn, int btnstat, int x, int y) {
  if (!_meq) return;
  bool left = btnstat & 1, right = btnstat & 2, middle = btnstat & 4;
  if (evn & MEV_MOVE) {
    bool keep = (_meqstoredownlbtnmovevn && left) || (_meqstoreuplbtnmovevn && !left) ||
                (_meqstoredownrbtnmovevn && right) || (_meqstoreuprbtnmovevn && !right);
    if (!keep) evn &= ~MEV_MOVE;
  }
  if (!evn) return;
  // Read the clock first: it is an interrupt point, and whatever it delivers is stored
  // before this event, never over it.
  int32_t t = pc::clock();
  if ((_meqcurpos + 1) % s_len == _meqlastpos) {
    ++_meqoverflowcnt;
    if (_meqoverflowcnt > _meqmaxoverflowcnt) _meqmaxoverflowcnt = _meqoverflowcnt;
    return;
  }
  _meqoverflowcnt = 0;
  mouevnque_t& e = _meq[_meqcurpos];
  e.btnstat = uint16_t(btnstat);
  e.apx = int16_t(x);
  e.apy = int16_t(y);
  e.clock = t;
  if (evn & MEV_MOVE) {
    if (left && _meqstoredownlbtnmovevn) evn |= MEV_LDRAG;
    if (right && _meqstoredownrbtnmovevn) evn |= MEV_RDRAG;
  }
  if (evn & MEV_LDOWN) {
    if (t - _meqlastldown < _meqdblclickthres) {
      evn |= MEV_LDBLCLK;
      _meqlastldown = t - _meqdblclickthres;  // a third quick press starts a new pair
    } else {
      _meqlastldown = t;
    }
    if (right) evn |= MEV_OTHERBTN;
    if (middle) evn |= MEV_MIDLDOWN;
  }
  if (evn & MEV_RDOWN) {
    if (t - _meqlastrdown < _meqdblclickthres) {
      evn |= MEV_RDBLCLK;
      _meqlastrdown = t - _meqdblclickthres;
    } else {
      _meqlastrdown = t;
    }
    if (left) evn |= MEV_OTHERBTN;
    if (middle) evn |= MEV_MIDRDOWN;
  }
  e.evn = uint16_t(evn);
  _meqcurevn = uint16_t(evn);
  _meqcurpos = int16_t((_meqcurpos + 1) % s_len);
}

void _meq_reset() {
  if (_meqactive) meq_close();
  _meqlen = 32;
  _meqcurpos = _meqlastpos = _meqactive = 0;
  _meqcurevn = 0;
  _meqoverflowcnt = _meqmaxoverflowcnt = 0;
  _meqstoredownlbtnmovevn = 1;
  _meqstoreuplbtnmovevn = _meqstoredownrbtnmovevn = _meqstoreuprbtnmovevn = 0;
  _meqdblclickthres = 9;
  _meqlastldown = _meqlastrdown = 0;
}

void mou_reset_for_tests() {
  _meq_reset();
  _mou_reset();
  _moui_reset();
}

}  // namespace tk
