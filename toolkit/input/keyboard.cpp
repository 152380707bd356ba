// The keyboard routines over the BIOS keyboard service (first-generation functions only).
#include "toolkit/input/keyboard.h"

#include "pc/services.h"

namespace tk {

namespace {
// The BIOS stores the empty word 0 for Ctrl-Break; callers see it as -1.
int word(const pc::Regs& r) {
  return r.ax == 0 ? -1 : int(r.ax);
}

int fold(int w) {
  if (w == -1) return -1;
  return (w & 0xFF) ? (w & 0xFF) : w;
}
}  // namespace

int _bioskey(int cmd) {
  pc::Regs r;
  r.set_ah(uint8_t(cmd));
  switch (cmd) {
    case 0:
      pc::int16(r);
      return word(r);
    case 1:
      pc::int16(r);
      return r.cf ? 0 : word(r);
    case 2:
      pc::int16(r);
      return r.al();
    default:
      return 0;
  }
}

int getkey() {
  if (_bioskey(1) == 0) return 0;
  return fold(_bioskey(0));
}

int getxch() {
  return fold(_bioskey(0));
}

int keypressed() {
  return _bioskey(1) != 0 ? 1 : 0;
}

int shiftstatus(int mask) {
  int flags = _bioskey(2);
  if (mask == 255) return flags;
  return (flags & mask) ? 1 : 0;
}

}  // namespace tk
