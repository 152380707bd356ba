#pragma once
// The mouse driver (interrupt 33h). Host pointer events wait here until an interrupt point
// delivers them to the installed handler, as the driver would call it.
#include <cstdint>

#include "pc/services.h"
#include "pc/settings.h"

namespace pc {

class Machine;

class MouseDriver {
 public:
  MouseDriver(Machine& m, const Settings& s);
  bool present() const { return present_; }
  void int33(Regs& r, MouseHandler* handler);

  // From the front-ends: the pointer at screen pixel (x, y); a button (0 left, 1 right, 2 middle)
  // pressed or released.
  void host_motion(int x, int y);
  void host_button(int button, bool down);
  // Hands pending host events to the installed handler (called at interrupt points).
  void deliver();

 private:
  Machine& m_;
  bool present_;
};

}  // namespace pc
