#include "pc/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "pc/frontend/frontend.h"
#include "pc/machine.h"
#include "pc/trace.h"

namespace pc {

namespace {
int64_t host_us() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
// 1193182 / 65536 ticks a second, the PC timer's rate.
int64_t ms_to_ticks(uint64_t ms) {
  return int64_t(ms * 1193182ull / 65536000ull);
}
}  // namespace

Clock::Clock(Machine& m, Mode mode) : m_(m), mode_(mode) {
  real_start_us_ = host_us();
  if (mode == Mode::virtual_) {
    start_calendar_ = kVirtualEpoch;
  } else {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    local_offset_ = int64_t(local.tm_gmtoff);
  }
}

uint64_t Clock::now_ms() const {
  if (mode_ == Mode::virtual_) return virtual_ms_;
  return uint64_t((host_us() - real_start_us_) / 1000);
}

void Clock::advance(uint64_t ms) {
  if (mode_ != Mode::virtual_) return;
  virtual_ms_ += ms;
  reads_ = 0;
}

void Clock::note_read() {
  if (mode_ != Mode::virtual_) return;
  if (++reads_ >= kReadsPerStep) advance(1);
}

int32_t Clock::clock_ticks() const {
  return int32_t(ms_to_ticks(now_ms()));
}

int32_t Clock::calendar_seconds() const {
  if (mode_ == Mode::real) return int32_t(std::time(nullptr));
  return int32_t(start_calendar_ + int64_t(now_ms() / 1000));
}

uint32_t Clock::ticks_since_midnight() const {
  // The tick count starts at local midnight, as DOS keeps local time.
  int64_t ms_since_epoch;
  if (mode_ == Mode::real) {
    using namespace std::chrono;
    ms_since_epoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() +
                     local_offset_ * 1000;
  } else {
    ms_since_epoch = start_calendar_ * 1000 + int64_t(now_ms());
  }
  return uint32_t(ms_to_ticks(uint64_t(ms_since_epoch % 86400000)));
}

void Clock::delay(unsigned ms) {
  if (mode_ == Mode::virtual_) {
    advance(ms);
    m_.interrupt_point();
    return;
  }
  // Sleep in short slices so that the window stays alive and input keeps arriving.
  int64_t end = host_us() + int64_t(ms) * 1000;
  for (;;) {
    m_.interrupt_point();
    int64_t left = end - host_us();
    if (left <= 0) break;
    std::this_thread::sleep_for(std::chrono::microseconds(left < 10000 ? left : 10000));
  }
}

uint32_t bios_ticks() {
  Machine& m = current();
  m.interrupt_point();
  m.clock().note_read();
  return m.clock().ticks_since_midnight();
}

int32_t clock() {
  Machine& m = current();
  m.interrupt_point();
  m.clock().note_read();
  return m.clock().clock_ticks();
}

int32_t time() {
  Machine& m = current();
  m.interrupt_point();
  m.clock().note_read();
  return m.clock().calendar_seconds();
}

void delay(unsigned ms) {
  current().clock().delay(ms);
}

void tone(unsigned hz, unsigned ms) {
  Machine& m = current();
  m.trace().event("tone " + std::to_string(hz) + " " + std::to_string(ms));
  if (m.frontend() && m.settings().get_bool("sound", "speaker", true)) m.frontend()->tone(hz, ms);
  m.clock().delay(ms);
}

void interrupt_point() {
  current().interrupt_point();
}

bool input_waiting() {
  return current().input_waiting();
}

}  // namespace pc
