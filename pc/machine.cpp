#include "pc/machine.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "pc/clock.h"
#include "pc/dos/dos.h"
#include "pc/frontend/frontend.h"
#include "pc/keyboard.h"
#include "pc/lpt/lpt.h"
#include "pc/mouse.h"
#include "pc/runtime.h"
#include "pc/status_board.h"
#include "pc/trace.h"
#include "pc/video.h"
#include "pc/windows.h"

namespace pc {

namespace {
Machine* g_current = nullptr;
unsigned g_generation = 0;  // see machine_generation

Clock::Mode clock_mode(const Settings& s) {
  std::string frontend = s.get("display", "frontend", "sdl");
  std::string fallback = frontend == "headless" ? "virtual" : "real";
  return s.get("clock", "mode", fallback) == "virtual" ? Clock::Mode::virtual_ : Clock::Mode::real;
}
}  // namespace

Machine::Machine(const Settings& settings) : settings_(settings), memory_(new uint8_t[1 << 20]()) {
  trace_ = std::make_unique<Trace>(*this);
  clock_ = std::make_unique<Clock>(*this, clock_mode(settings_));
  runtime_ = std::make_unique<Runtime>(*this, settings_);
  video_ = std::make_unique<Video>(*this, settings_);
  keyboard_ = std::make_unique<Keyboard>(*this);
  dos_ = std::make_unique<Dos>(*this, settings_);
  lpt_ = std::make_unique<Lpt>(*this, settings_);
  mouse_ = std::make_unique<MouseDriver>(*this, settings_);
  windows_ = std::make_unique<Windows>(*this, settings_);
  status_board_ = std::make_unique<StatusBoard>();
}

Machine::~Machine() {
  if (g_current == this) g_current = nullptr, ++g_generation;
}

void Machine::set_frontend(std::unique_ptr<Frontend> fe) {
  frontend_ = std::move(fe);
}

namespace {
// Holds off nested interrupt points for its lifetime, also when a program end unwinds through it.
class NoReentry {
 public:
  explicit NoReentry(bool& flag) : flag_(flag) { flag_ = true; }
  ~NoReentry() { flag_ = false; }
  NoReentry(const NoReentry&) = delete;
  NoReentry& operator=(const NoReentry&) = delete;

 private:
  bool& flag_;
};
}  // namespace

void Machine::update_tick_count() {
  uint32_t ticks = clock_->ticks_since_midnight();
  for (int i = 0; i < 4; ++i) memory_[0x46C + i] = uint8_t(ticks >> (8 * i));
}

void Machine::interrupt_point() {
  // A front-end or the mouse handler may itself call services (a snap reads the screen, the
  // handler reads the clock); those calls must not deliver events again.
  if (in_interrupt_point_) return;
  NoReentry guard(in_interrupt_point_);
  update_tick_count();
  if (frontend_) frontend_->pump(*this);
  mouse_->deliver();
}

void Machine::idle() {
  const unsigned wait = std::exchange(worked_, false) ? 0 : kIdleRealMs;
  if (frontend_ && !in_interrupt_point_) {
    NoReentry guard(in_interrupt_point_);
    frontend_->idle(*this, wait);
  } else if (clock_->mode() == Clock::Mode::real && wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
  }
  if (clock_->mode() == Clock::Mode::virtual_) clock_->advance(kIdleVirtualMs);
  interrupt_point();
}

bool Machine::input_waiting() {
  if (frontend_ && !in_interrupt_point_) {
    NoReentry guard(in_interrupt_point_);
    frontend_->offer_input(*this);
  }
  interrupt_point();
  return keyboard_->pending() > 0;
}

Machine& current() {
  if (!g_current) {
    std::fputs("internal error: a PC service was called with no current machine\n", stderr);
    std::abort();
  }
  return *g_current;
}

unsigned machine_generation() {
  return g_generation;
}

CurrentMachine::CurrentMachine(Machine& m) : previous_(g_current) {
  g_current = &m;
  ++g_generation;
}
CurrentMachine::~CurrentMachine() {
  g_current = previous_;
  ++g_generation;
}

}  // namespace pc
