#include "panel/loop.h"

#include "panel/boxes.h"
#include "panel/keys.h"
#include "panel/mouse_main.h"
#include "panel/printer/status.h"
#include "toolkit/input/keyboard.h"
#include "toolkit/input/mouse.h"

namespace panel {

namespace {

int hint_key(int m_posi) {
  switch (m_posi) {
    case kHitF1:
      return kF1;
    case kHitF2:
      return kF2;
    case kHitPort:
      return 'L';
    default:
      return 0;
  }
}

}  // namespace

bool loop_pass(const Screen& s) {
  check_printer();
  int key = tk::getkey();
  if (s.keys) s.keys(&key);
  int x = 0, y = 0;
  const int press = take_press(&x, &y);
  if (press == kLeftPress) {
    const int m_posi = mouse_main(s.order, s.last());
    const int hint = hint_key(m_posi);
    key = hint ? hint : s.hit(m_posi, key);
  } else if (press == kRightPress && s.right_press) {
    key = s.right_press;
  }
  const bool going = s.dispatch(key);
  tk::meq_clrallevn();
  return going;
}

}  // namespace panel
