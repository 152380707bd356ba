#pragma once
// When a front-end shows a frame: as soon as display memory changed, but at most one frame a
// period, counted from the last frame actually shown, so that a change after a quiet spell (a
// key's answer) shows at once and a stream of changes shows at the frame rate.
#include <cstdint>

namespace pc {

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

}  // namespace pc
