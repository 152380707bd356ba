#include "hbox/press.h"

#include "toolkit/display/surface.h"
#include "toolkit/input/mouse.h"

namespace hbox {

int take_press(int* x, int* y) {
  const tk::mouevnque_t* e = tk::meq_getevn();
  if (!e) return 0;
  *x = tk::_moucurapx - tk::_CW->left;
  *y = tk::_moucurapy - tk::_CW->top;
  if (e->evn & tk::MEV_LDOWN) return kLeftPress;
  if (e->evn & tk::MEV_RDOWN) return kRightPress;
  return 0;
}

}  // namespace hbox
