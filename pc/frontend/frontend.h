#pragma once
// Front-ends: where host input comes from and frames and tones go. Chosen by name from a small
// table ([display] frontend = sdl | headless), as SDL picks its video drivers.
#include <memory>
#include <span>
#include <string>

namespace pc {

class Machine;
class Settings;

class Frontend {
 public:
  virtual ~Frontend() = default;
  // At every interrupt point: take host input into the machine (keyboard buffer, mouse driver),
  // show a frame when one is due.
  virtual void pump(Machine& m) = 0;
  // The program polled and found nothing to do. The headless front-end runs its script here;
  // on the real clock a front-end waits up to ms for a host event (0: the program is busy, only
  // take what the host has).
  virtual void idle(Machine& m, unsigned ms) = 0;
  // The program is in a long wait that input may cut short: hand over the input that is due
  // now, without waiting (the headless script's keys and clicks whose time has come). pump()
  // already takes a window's events.
  virtual void offer_input(Machine& m) { (void)m; }
  virtual void tone(unsigned hz, unsigned ms) = 0;
  // The program is ending with status (after its exit handlers ran).
  virtual void finish(Machine& m, int status) = 0;
};

struct FrontendInfo {
  const char* name;
  // nullptr and *error when the front-end cannot start (no display, bad script, ...).
  std::unique_ptr<Frontend> (*create)(Machine& m, const Settings& s, std::string* error);
};

// The window's front-end. It is a library of its own (inksdl) that only the screen programs
// link, so that the tools link no SDL; where it is linked it adds itself with add_frontend.
inline constexpr char kWindowFrontend[] = "sdl";

// The front-ends of this program: headless always, the window where its library is linked.
std::span<const FrontendInfo> frontends();
// Adds a front-end to the table; run at start-up by a namespace-scope constant of the library
// that brings it, so it returns true.
bool add_frontend(const FrontendInfo& f);
std::unique_ptr<Frontend> make_frontend(const std::string& name, Machine& m, const Settings& s,
                                        std::string* error);

}  // namespace pc
