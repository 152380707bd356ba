#pragma once
// The polling loop every option screen of the panel runs (the main window, an open menu, an open
// item list): the status poll, a key, at most one mouse event, the screen's dispatch, then the
// mouse queue emptied, so that one mouse event is acted on a pass. A left press goes through the
// hit test; its hints (F1, F2, the port button) stand for the same keys on every screen, and
// what a hit on a button, row or entry means is the screen's.
#include "panel/mouse_main.h"

namespace panel {

struct Screen {
  int order;      // mouse_main's: 1 main window, 2 menu, 3 item list
  int (*last)();  // the screen's last row or entry, for the hit test
  // The pass's key made the screen's own before the mouse is looked at (hot letters); may be
  // null.
  void (*keys)(int* key);
  // A left press that hit something of the screen's own: the key it stands for (key when it
  // stands for none).
  int (*hit)(int m_posi, int key);
  int right_press;  // the key a right press stands for; 0: none
  // Acts on the key; false when the screen is to close.
  bool (*dispatch)(int key);
};

// One pass; false when the screen's dispatch closed it.
bool loop_pass(const Screen& s);

}  // namespace panel
