#include "pc/mouse.h"

#include <algorithm>
#include <utility>

#include "pc/machine.h"
#include "pc/video.h"

namespace pc {

namespace {
constexpr uint16_t kVersion = 0x0700;  // BH major, BL minor (BCD)
constexpr uint8_t kTypePs2 = 4;

// A host pixel p on a screen of n pixels, spread over the range lo..hi so that the first and
// last pixel reach the ends exactly (a range of pixel * k gives back p * k).
int spread(int p, int n, int lo, int hi) {
  if (n <= 1) return lo;
  p = std::clamp(p, 0, n - 1);
  int64_t span = int64_t(hi) - lo;
  int64_t num = int64_t(p) * span * 2 + (span >= 0 ? n - 1 : -(n - 1));
  return int(lo + num / (2 * int64_t(n - 1)));
}
}  // namespace

MouseDriver::MouseDriver(Machine& m, const Settings& s)
    : m_(m),
      present_(s.get_bool("mouse", "driver", true)),
      button_count_(int(std::clamp<long long>(s.get_int("mouse", "buttons", 3), 2, 3))) {
  reset();
}

void MouseDriver::screen_size(int* w, int* h) const {
  Video::View v = m_.video().view();
  if (v.kind == Video::View::text || v.width <= 0 || v.height <= 0) {
    // In text modes the driver works on its 640 x 200 virtual screen.
    *w = 640, *h = 200;
    return;
  }
  *w = v.width, *h = v.height;
}

void MouseDriver::reset() {
  int w, h;
  screen_size(&w, &h);
  min_x_ = 0, max_x_ = w - 1, min_y_ = 0, max_y_ = h - 1;
  x_ = w / 2, y_ = h / 2;
  mickey_x_ = 8, mickey_y_ = 16;
  raw_mickey_x_ = raw_mickey_y_ = 0;
  mask_ = 0;
  handler_ = nullptr;
  pending_.clear();
}

void MouseDriver::clamp() {
  x_ = std::clamp(x_, min_x_, max_x_);
  y_ = std::clamp(y_, min_y_, max_y_);
}

void MouseDriver::int33(Regs& r, MouseHandler* handler) {
  if (!present_) {
    // A null vector: whatever is called, nothing answers.
    if (r.ax == 0x0000) r.bx = 0;
    return;
  }
  auto range = [](Regs& r, int* lo, int* hi) {
    int a = int16_t(r.cx), b = int16_t(r.dx);
    *lo = std::min(a, b), *hi = std::max(a, b);
  };
  switch (r.ax) {
    case 0x0000:
    case 0x0021:
      reset();
      r.ax = 0xFFFF;
      r.bx = uint16_t(button_count_);
      break;
    case 0x0004:
      x_ = int16_t(r.cx), y_ = int16_t(r.dx);
      clamp();
      break;
    case 0x0007:
      range(r, &min_x_, &max_x_);
      clamp();
      break;
    case 0x0008:
      range(r, &min_y_, &max_y_);
      clamp();
      break;
    case 0x000F:
      mickey_x_ = r.cx, mickey_y_ = r.dx;
      break;
    case 0x0014: {
      uint16_t old_mask = mask_;
      MouseHandler old = handler_;
      mask_ = r.cx;
      handler_ = handler ? *handler : nullptr;
      if (handler) *handler = old;
      r.cx = old_mask;
      break;
    }
    case 0x0024:
      r.bx = kVersion;
      r.set_ch(kTypePs2);
      r.set_cl(0);
      break;
    default:
      break;
  }
}

void MouseDriver::queue(uint16_t bits) {
  if (!present_) return;
  // Motions between two interrupts add up, as the hardware's counters do.
  if (bits == kMove && !pending_.empty() && pending_.back().bits == kMove) {
    Event& e = pending_.back();
    e.x = x_, e.y = y_, e.mickey_x = raw_mickey_x_, e.mickey_y = raw_mickey_y_;
    return;
  }
  if (pending_.size() >= kMaxPending) return;
  pending_.push_back({bits, buttons_, x_, y_, raw_mickey_x_, raw_mickey_y_});
}

void MouseDriver::host_motion(int x, int y) {
  if (!present_) return;
  int w, h;
  screen_size(&w, &h);
  if (host_x_ >= 0) {
    raw_mickey_x_ += (x - host_x_) * (mickey_x_ ? mickey_x_ : 8) / 8;
    raw_mickey_y_ += (y - host_y_) * (mickey_y_ ? mickey_y_ : 16) / 8;
  }
  host_x_ = x, host_y_ = y;
  int nx = spread(x, w, min_x_, max_x_), ny = spread(y, h, min_y_, max_y_);
  if (nx == x_ && ny == y_) return;
  x_ = nx, y_ = ny;
  queue(kMove);
}

void MouseDriver::host_button(int button, bool down) {
  if (!present_ || button < 0 || button > 2) return;
  if (button == 2 && button_count_ < 3) return;
  uint16_t bit = uint16_t(1u << button);
  if (bool(buttons_ & bit) == down) return;
  buttons_ = down ? uint16_t(buttons_ | bit) : uint16_t(buttons_ & ~bit);
  static constexpr uint16_t kDown[3] = {kLeftDown, kRightDown, kMiddleDown};
  static constexpr uint16_t kUp[3] = {kLeftUp, kRightUp, kMiddleUp};
  queue(down ? kDown[button] : kUp[button]);
}

void MouseDriver::deliver() {
  // The handler reads the clock, which is itself an interrupt point: never nest.
  if (delivering_ || pending_.empty()) return;
  delivering_ = true;
  std::deque<Event> events;
  events.swap(pending_);
  for (const Event& e : events) {
    uint16_t cond = e.bits & mask_;
    if (!handler_ || !cond) continue;
    Regs r;
    r.ax = cond;
    r.bx = e.buttons;
    r.cx = uint16_t(e.x);
    r.dx = uint16_t(e.y);
    r.si = uint16_t(e.mickey_x);
    r.di = uint16_t(e.mickey_y);
    handler_(r);
  }
  delivering_ = false;
}

void int33(Regs& r, MouseHandler* h) {
  current().mouse().int33(r, h);
}
bool mouse_vector_present() {
  return current().mouse().present();
}

}  // namespace pc
