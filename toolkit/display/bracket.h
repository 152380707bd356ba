#pragma once
// The drawing bracket of the mouse layer: while the pointer is on the screen, an operation
// announces the rectangle it is about to touch and releases it afterwards.
#include "toolkit/input/mouse.h"

namespace tk {

inline bool bracket_enter(int x, int y, int w, int h) {
  if (_mouhiddenlevel != 0) return false;
  mou__entry(x, y, w, h);
  return true;
}

inline void bracket_leave(bool entered) {
  if (entered) mou__exit();
}

}  // namespace tk
