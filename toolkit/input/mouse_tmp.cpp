// Temporary: the drawing bracket's side of the mouse layer until the layer lands; the pointer
// stays hidden, so drawing never calls these.
#include "toolkit/input/mouse.h"
namespace tk {
int16_t _mouhiddenlevel = -1;
void mou__entry(int, int, int, int) {}
void mou__exit() {}
}  // namespace tk
