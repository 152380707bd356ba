#pragma once
// When a front-end shows a frame: as soon as display memory changed, but at most one frame a
// period, counted from the last frame actually shown, so that a change after a quiet spell (a
// key's answer) shows at once and a stream of changes shows at the frame rate.
#include <cstdint>

#include "pc/frontend/display_watch.h"

namespace pc {

class Machine;

// The pacing of the front-ends that show frames (the window, the browsers).
inline constexpr uint32_t kFrameMs = 15;     // at most ~60 frames a second
inline constexpr uint32_t kIdleWaitMs = 25;  // an idle program sleeps this long, or until input
inline constexpr uint32_t kPumpMs = 5;       // host input is looked at this often at most

class FramePacer {
 public:
  explicit FramePacer(uint32_t period_ms) : period_(period_ms) {}

  void changed() { pending_ = true; }
  bool pending() const { return pending_; }
  // A changed picture may be shown at `now` (milliseconds of any clock that wraps at 2^32).
  bool due(uint32_t now) const { return pending_ && (!ever_ || now - last_ >= period_); }
  // How long a wait that may last `limit` can last at `now` without holding back a frame.
  uint32_t wait(uint32_t now, uint32_t limit) const {
    if (!pending_) return limit;
    uint32_t left = due(now) ? 0 : period_ - (now - last_);
    return left < limit ? left : limit;
  }
  void shown(uint32_t now) {
    pending_ = false;
    ever_ = true;
    last_ = now;
  }

 private:
  uint32_t period_, last_ = 0;
  bool pending_ = false, ever_ = false;
};

// Display memory watched and frames paced: whether a frame is to be shown now.
class FrameGate {
 public:
  // True when display memory changed (or `force`) and the pacer lets a frame out at `now`; the
  // watch's copy is then what that frame shows. A frame shown is told with shown().
  bool due(Machine& m, uint32_t now, bool force = false) {
    const bool fresh = !pacer_.pending();  // nothing waits: the memory is compared now
    if (fresh && (watch_.changed(m) || force)) pacer_.changed();
    if (!pacer_.due(now)) return false;
    if (!fresh) watch_.changed(m);  // the copy is what this frame shows
    return true;
  }
  void shown(uint32_t now) { pacer_.shown(now); }
  uint32_t wait(uint32_t now, uint32_t limit) const { return pacer_.wait(now, limit); }

 private:
  DisplayWatch watch_;
  FramePacer pacer_{kFrameMs};
};

}  // namespace pc
