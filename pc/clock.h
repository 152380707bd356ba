#pragma once
// Timer: BIOS ticks (18.2 a second), calendar seconds and millisecond delays, on a real clock or
// on a virtual one that delays and idle polling advance at once (deterministic, fast tests).
#include <cstdint>

#include "pc/settings.h"

namespace pc {

class Machine;

class Clock {
 public:
  enum class Mode { real, virtual_ };
  // Calendar time the virtual clock starts at: 2026-01-01 00:00:00, so runs repeat exactly.
  static constexpr int64_t kVirtualEpoch = 1767225600;
  // A program that only reads the virtual clock in a loop would never see it move: after this
  // many reads with no delay or idle in between it moves on by a millisecond.
  static constexpr unsigned kReadsPerStep = 100;

  Clock(Machine& m, Mode mode);
  Mode mode() const { return mode_; }

  uint64_t now_ms() const;      // milliseconds since the machine started
  void advance(uint64_t ms);    // virtual clock only; ignored on the real clock
  int32_t clock_ticks() const;  // ticks since the machine started
  uint32_t ticks_since_midnight() const;
  int32_t calendar_seconds() const;
  void delay(unsigned ms);  // real: sleeps in slices, pumping the machine; virtual: advance
  // A program read the clock (the services bios_ticks, clock and time).
  void note_read();

 private:
  Machine& m_;
  Mode mode_;
  uint64_t virtual_ms_ = 0;
  unsigned reads_ = 0;
  int64_t real_start_us_ = 0;
  int64_t start_calendar_ = 0;  // virtual clock: seconds since 1970 at the start
  int64_t local_offset_ = 0;    // seconds east of UTC (real clock)
};

}  // namespace pc
