#pragma once
// The emulated PC: one object that owns its devices, so a test builds a fresh machine cheaply and
// nothing depends on the start-up order of globals. The services of services.h act on the
// machine made current with CurrentMachine.
#include <cstdint>
#include <memory>
#include <string>

#include "pc/settings.h"

namespace pc {

class Video;
class Keyboard;
class Clock;
class Trace;
class Runtime;
class Dos;
class Lpt;
class MouseDriver;
class Windows;
class Frontend;
class StatusBoard;

class Machine {
 public:
  explicit Machine(const Settings& settings = Settings());
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const Settings& settings() const { return settings_; }
  Video& video() { return *video_; }
  Keyboard& keyboard() { return *keyboard_; }
  Clock& clock() { return *clock_; }
  Trace& trace() { return *trace_; }
  Runtime& runtime() { return *runtime_; }
  Dos& dos() { return *dos_; }
  Lpt& lpt() { return *lpt_; }
  MouseDriver& mouse() { return *mouse_; }
  Windows& windows() { return *windows_; }
  // What the program last posted of its printer, for a front-end (status_board.h).
  StatusBoard& status_board() { return *status_board_; }
  // The 1 MiB real-mode address space: BIOS data area, video BIOS bytes, B000h display memory.
  uint8_t* memory() { return memory_.get(); }

  // The front-end is optional: unit tests run without one and inject input directly.
  Frontend* frontend() { return frontend_.get(); }
  void set_frontend(std::unique_ptr<Frontend> fe);

  // Host events are delivered only here: the front-end is pumped, pending mouse events reach the
  // installed handler, a frame is shown when one is due.
  void interrupt_point();
  // A polling pass found nothing to do: wait for the host a little (real clock) or advance the
  // virtual clock, so that no loop spins a host core.
  void idle();
  // An interrupt point in a wait that input may end: the front-end offers what input is due;
  // true when a key waits.
  bool input_waiting();
  // The program did real work (a byte went to a printer): its next poll is not an idle one, so
  // a loop that checks the keyboard between bytes runs at full speed instead of sleeping a
  // slice per byte. The virtual clock still advances as for any poll.
  void note_work() { worked_ = true; }
  // What one idle pass waits on the real clock (at most, when a front-end waits for host events)
  // and advances on the virtual clock.
  static constexpr unsigned kIdleRealMs = 5;
  static constexpr unsigned kIdleVirtualMs = 10;

 private:
  void update_tick_count();
  bool worked_ = false;
  Settings settings_;
  std::unique_ptr<uint8_t[]> memory_;
  std::unique_ptr<Trace> trace_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<Video> video_;
  std::unique_ptr<Keyboard> keyboard_;
  std::unique_ptr<Dos> dos_;
  std::unique_ptr<Lpt> lpt_;
  std::unique_ptr<MouseDriver> mouse_;
  std::unique_ptr<Windows> windows_;
  std::unique_ptr<StatusBoard> status_board_;  // outlives the front-end, which reads it
  std::unique_ptr<Frontend> frontend_;
  bool in_interrupt_point_ = false;
};

// The machine the services act on. Calling a service with no current machine is a programming
// error and aborts with a message.
Machine& current();

// Makes a machine current for the lifetime of this object (restores the previous one after).
class CurrentMachine {
 public:
  explicit CurrentMachine(Machine& m);
  ~CurrentMachine();
  CurrentMachine(const CurrentMachine&) = delete;
  CurrentMachine& operator=(const CurrentMachine&) = delete;

 private:
  Machine* previous_;
};

}  // namespace pc
