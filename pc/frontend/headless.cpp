// The headless front-end. Script commands run at idle points, when the program has polled for
// input and found none, so the screen is settled whenever a snap is taken. A program in a long
// wait that input may end is offered the key or click that follows a `wait` whose time has come,
// as a user's would reach it then; a key without a wait before it is typed when the program next
// asks, and snaps and printer words wait for the next idle point.
#include "pc/frontend/headless.h"

#include <chrono>
#include <thread>
#include <vector>

#include "pc/clock.h"
#include "pc/frontend/keynames.h"
#include "pc/frontend/png.h"
#include "pc/frontend/scanout.h"
#include "pc/frontend/script.h"
#include "pc/keyboard.h"
#include "pc/lpt/lpt.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/runtime.h"
#include "pc/settings.h"
#include "pc/trace.h"

namespace pc {

namespace {

class Headless final : public Frontend {
 public:
  Headless(std::vector<ScriptCommand> commands, std::string name, std::string folder)
      : commands_(std::move(commands)), name_(std::move(name)), folder_(std::move(folder)) {}

  void pump(Machine& m) override { check_time(m); }

  void idle(Machine& m, unsigned ms) override {
    bool input = run(m);
    check_time(m);
    if (!input && ms > 0 && m.clock().mode() == Clock::Mode::real)
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }

  void offer_input(Machine& m) override { run(m, true); }

  void tone(unsigned, unsigned) override {}
  void finish(Machine&, int) override {}

 private:
  static bool is_input(ScriptCommand::Kind k) {
    return k != ScriptCommand::wait && k != ScriptCommand::snap && k != ScriptCommand::sim;
  }

  // Runs commands until one gives the program input (true) or a wait has not yet elapsed; with
  // timed_only, also before anything but a wait and the input that follows one.
  bool run(Machine& m, bool timed_only = false) {
    bool timed = false;
    while (next_ < commands_.size()) {
      const ScriptCommand& c = commands_[next_];
      if (timed_only && c.kind != ScriptCommand::wait && !(timed && is_input(c.kind))) return false;
      switch (c.kind) {
        case ScriptCommand::key:
          if (!push(m, KeyPress{c.word, key_by_name(c.text).held})) return false;
          ++next_;
          return true;
        case ScriptCommand::type:
          if (!push(m, key_for_char(c.text[typed_]))) return false;
          if (++typed_ >= c.text.size()) typed_ = 0, ++next_;
          return true;
        case ScriptCommand::mouse:
          m.mouse().host_motion(c.x, c.y);
          ++next_;
          return true;
        case ScriptCommand::click:
          m.mouse().host_motion(c.x, c.y);
          m.mouse().host_button(c.button, true);
          m.mouse().host_button(c.button, false);
          ++next_;
          return true;
        case ScriptCommand::down:
        case ScriptCommand::up:
          m.mouse().host_button(c.button, c.kind == ScriptCommand::down);
          ++next_;
          return true;
        case ScriptCommand::wait:
          if (!waiting_) waiting_ = true, wait_end_ = m.clock().now_ms() + c.ms;
          if (m.clock().now_ms() < wait_end_) return false;
          waiting_ = false;
          timed = true;
          ++next_;
          break;
        case ScriptCommand::snap:
          snap(m, c);
          ++next_;
          break;
        case ScriptCommand::sim: {
          std::string reply;
          if (!m.lpt().control(c.text, &reply)) report(m, c, "sim " + c.text + ": " + reply);
          ++next_;
          break;
        }
      }
    }
    return false;
  }

  // A full type-ahead buffer keeps the key for the next idle instead of dropping it. The shift
  // flags show the key's modifiers from its press until the next key.
  static bool push(Machine& m, KeyPress k) {
    if (m.keyboard().pending() >= Keyboard::kCapacity) return false;
    Keyboard& kb = m.keyboard();
    kb.set_shift_flags(uint8_t((kb.shift_flags() & 0xF0) | k.held));
    return kb.push(k.word, k.held);
  }

  void snap(Machine& m, const ScriptCommand& c) {
    scanout(m, frame_);
    if (frame_.width == 0) {
      report(m, c, "snap " + c.text + ": the display is in a text mode");
      return;
    }
    std::string path = c.text.front() == '/' ? c.text : folder_ + "/" + c.text;
    std::string error;
    if (!write_png(path, frame_, &error)) {
      report(m, c, "snap: " + error);
      return;
    }
    m.trace().event("snap " + c.text);
  }

  void report(Machine& m, const ScriptCommand& c, const std::string& what) {
    std::string text = name_ + ":" + std::to_string(c.line) + ": " + what + "\n";
    m.runtime().write_stderr(text.data(), text.size());
  }

  void check_time(Machine& m) {
    if (next_ < commands_.size()) return;
    uint64_t now = m.clock().now_ms();
    if (!used_up_) used_up_ = true, used_up_ms_ = now;
    if (now - used_up_ms_ < kScriptGraceMs || ending_) return;
    ending_ = true;
    std::string text = name_ + ": the script is used up and the program has not ended within " +
                       std::to_string(kScriptGraceMs / 1000) + " s\n";
    m.runtime().write_stderr(text.data(), text.size());
    m.runtime().exit(kScriptTimeoutStatus);
  }

  std::vector<ScriptCommand> commands_;
  std::string name_;    // the script as the settings name it, for messages
  std::string folder_;  // snaps are written relative to it
  size_t next_ = 0;
  size_t typed_ = 0;
  bool waiting_ = false;
  uint64_t wait_end_ = 0;
  bool used_up_ = false, ending_ = false;
  uint64_t used_up_ms_ = 0;
  Frame frame_;
};

}  // namespace

std::unique_ptr<Frontend> make_headless_frontend(Machine&, const Settings& s, std::string* error) {
  std::string err;
  std::vector<ScriptCommand> commands;
  std::string path = s.path("input", "script");
  std::string folder = ".";
  if (!path.empty()) {
    std::string text;
    if (!read_host_text(path, kScriptMaxBytes, &text, &err)) {
      if (error) *error = "cannot read the script " + path + ": " + err;
      return nullptr;
    }
    if (!parse_script(text, &commands, &err)) {
      if (error) *error = path + ": " + err;
      return nullptr;
    }
    size_t slash = path.rfind('/');
    if (slash != std::string::npos) folder = slash == 0 ? "/" : path.substr(0, slash);
  }
  return std::make_unique<Headless>(std::move(commands), path.empty() ? "headless" : path, folder);
}

}  // namespace pc
