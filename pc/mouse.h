#pragma once
// The mouse driver (interrupt 33h). Host pointer events wait here until an interrupt point
// delivers them to the installed handler, as the driver would call it.
#include <cstdint>
#include <deque>

#include "pc/services.h"
#include "pc/settings.h"

namespace pc {

class Machine;

class MouseDriver {
 public:
  // Driver condition bits as the handler sees them in AX.
  static constexpr uint16_t kMove = 0x01, kLeftDown = 0x02, kLeftUp = 0x04, kRightDown = 0x08,
                            kRightUp = 0x10, kMiddleDown = 0x20, kMiddleUp = 0x40;
  // Events the front-ends may queue between two interrupt points; more are dropped.
  static constexpr size_t kMaxPending = 256;

  MouseDriver(Machine& m, const Settings& s);
  bool present() const { return present_; }
  void int33(Regs& r, MouseHandler* handler);

  // From the front-ends: the pointer at screen pixel (x, y); a button (0 left, 1 right, 2 middle)
  // pressed or released.
  void host_motion(int x, int y);
  void host_button(int button, bool down);
  // Hands pending host events to the installed handler (called at interrupt points).
  void deliver();

  // State, for front-ends and tests.
  int x() const { return x_; }
  int y() const { return y_; }
  int buttons() const { return buttons_; }
  int min_x() const { return min_x_; }
  int max_x() const { return max_x_; }
  int min_y() const { return min_y_; }
  int max_y() const { return max_y_; }
  int mickeys_x() const { return mickey_x_; }
  int mickeys_y() const { return mickey_y_; }
  uint16_t event_mask() const { return mask_; }
  MouseHandler handler() const { return handler_; }
  size_t pending() const { return pending_.size(); }

 private:
  struct Event {
    uint16_t bits, buttons;
    int x, y;
    int mickey_x, mickey_y;
  };
  void reset();
  void screen_size(int* w, int* h) const;
  void clamp();
  void queue(uint16_t bits);

  Machine& m_;
  bool present_;
  int button_count_;
  int x_ = 0, y_ = 0;
  int min_x_ = 0, max_x_ = 639, min_y_ = 0, max_y_ = 199;
  int mickey_x_ = 8, mickey_y_ = 16;
  int raw_mickey_x_ = 0, raw_mickey_y_ = 0;  // running counts, as SI/DI report them
  int host_x_ = -1, host_y_ = -1;            // last host pixel, for the mickey counts
  uint16_t buttons_ = 0;
  uint16_t mask_ = 0;
  MouseHandler handler_ = nullptr;
  std::deque<Event> pending_;
  bool delivering_ = false;
};

}  // namespace pc
