#include "pc/machine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/clock.h"
#include "pc/dos/dos.h"
#include "pc/frontend/frontend.h"
#include "pc/keyboard.h"
#include "pc/lpt/lpt.h"
#include "pc/mouse.h"
#include "pc/runtime.h"
#include "pc/trace.h"
#include "pc/video.h"
#include "pc/windows.h"

namespace pc {

namespace {
Machine* g_current = nullptr;

Clock::Mode clock_mode(const Settings& s) {
  std::string frontend = s.get("display", "frontend", "sdl");
  std::string fallback = frontend == "headless" ? "virtual" : "real";
  return s.get("clock", "mode", fallback) == "virtual" ? Clock::Mode::virtual_ : Clock::Mode::real;
}
}  // namespace

Machine::Machine(const Settings& settings)
    : settings_(settings), memory_(new uint8_t[1 << 20]()) {
  trace_ = std::make_unique<Trace>(*this);
  clock_ = std::make_unique<Clock>(*this, clock_mode(settings_));
  runtime_ = std::make_unique<Runtime>(*this, settings_);
  video_ = std::make_unique<Video>(*this, settings_);
  keyboard_ = std::make_unique<Keyboard>(*this);
  dos_ = std::make_unique<Dos>(*this, settings_);
  lpt_ = std::make_unique<Lpt>(*this, settings_);
  mouse_ = std::make_unique<MouseDriver>(*this, settings_);
  windows_ = std::make_unique<Windows>(*this, settings_);
}

Machine::~Machine() {
  if (g_current == this) g_current = nullptr;
}

void Machine::set_frontend(std::unique_ptr<Frontend> fe) { frontend_ = std::move(fe); }

void Machine::interrupt_point() {
  // A front-end may itself call services (a snap reads the screen); do not recurse.
  if (in_interrupt_point_) return;
  in_interrupt_point_ = true;
  if (frontend_) frontend_->pump(*this);
  mouse_->deliver();
  in_interrupt_point_ = false;
}

void Machine::idle() {
  constexpr unsigned kIdleMs = 10;
  if (frontend_ && !in_interrupt_point_) {
    in_interrupt_point_ = true;
    frontend_->idle(*this, kIdleMs);
    in_interrupt_point_ = false;
  }
  if (clock_->mode() == Clock::Mode::virtual_) clock_->advance(kIdleMs);
  interrupt_point();
}

Machine& current() {
  if (!g_current) {
    std::fputs("internal error: a PC service was called with no current machine\n", stderr);
    std::abort();
  }
  return *g_current;
}

bool has_current() { return g_current != nullptr; }

CurrentMachine::CurrentMachine(Machine& m) : previous_(g_current) { g_current = &m; }
CurrentMachine::~CurrentMachine() { g_current = previous_; }

}  // namespace pc
