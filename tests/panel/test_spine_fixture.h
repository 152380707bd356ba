// The panel started in-process on a fresh machine: drive C: is a temporary folder holding
// C:\QX2740 with the logo, and the program believes it runs as C:\QX2740\INKDESK.EXE.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "panel/mainwin.h"
#include "panel/messages.h"
#include "panel/panel.h"
#include "panel/printer/reset.h"
#include "panel/printer/state.h"
#include "pc/keyboard.h"
#include "pc/lpt/bidi.h"
#include "pc/mouse.h"
#include "pc/runtime.h"
#include "pc/services.h"
#include "tests/support/golden.h"
#include "toolkit/input/mouse.h"

namespace spine_test {

// BIOS key words (scan code * 256 + character).
constexpr uint16_t kUp = 0x4800, kDown = 0x5000, kTab = 0x0F09, kShiftTab = 0x0F00, kEnter = 0x1C0D,
                   kEsc = 0x011B, kAltX = 0x2D00, kAltP = 0x1900, kF1 = 0x3B00, kF2 = 0x3C00;
inline uint16_t letter(char c) {
  static const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static const int first[] = {0x10, 0x1E, 0x2C};
  const char lower = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  for (int r = 0; r < 3; ++r)
    if (const char* p = std::strchr(rows[r], lower); p && lower)
      return uint16_t((first[r] + (p - rows[r])) << 8 | uint8_t(c));
  return uint8_t(c);
}

// A label as Outprintf2 shows it: the "~" removed, the hot letter (when hot) in red.
inline ::testing::AssertionResult label_at(int x, int y, const char* label, int fg, int bg,
                                           bool hot) {
  int cell = 0;
  for (const char* p = label; *p; ++p) {
    if (*p == '~') continue;
    const bool red = hot && p > label && p[-1] == '~';
    auto r = golden::text_at(x + 8 * cell, y, std::string(1, *p), red ? 4 : fg, bg);
    if (!r) return r << " in label \"" << label << "\"";
    ++cell;
  }
  return ::testing::AssertionSuccess();
}

// The channel driver as the installer leaves it, loaded into the running machine, so that the
// start-up detection finds the simulated printer on LPT1.
inline void stage_driver(golden::Screen& s) {
  std::filesystem::create_directories(s.dir() + "/QX2740");
  std::ofstream(s.dir() + "/CONFIG.SYS", std::ios::binary) << "DEVICE=C:\\QX2740\\PORTLINK.SYS\r\n";
  std::ofstream(s.dir() + "/QX2740/PORTLINK.SYS", std::ios::binary) << "driver";
  pc::install_portlink(s.machine());
}

// A machine ready for the panel; start() runs its start-up, run_main() the whole program.
class Panel : public ::testing::Test {
 protected:
  void SetUp() override {
    panel::reset_spine_for_tests();
    panel::reset_link_for_tests();
    const std::string folder = screen_.dir() + "/QX2740";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::string(INK_SOURCE_DIR) + "/assets/orvlogo.bmp",
                               folder + "/ORVLOGO.BMP",
                               std::filesystem::copy_options::overwrite_existing);
    set_argv0("C:\\QX2740\\INKDESK.EXE");
    stage_driver(screen_);
  }
  void TearDown() override {
    panel::reset_spine_for_tests();
    panel::reset_link_for_tests();
  }

  void set_argv0(const std::string& argv0) {
    argv0_ = argv0;
    argv_[0] = argv0_.data();
  }
  void start() { panel::start_up(1, argv_); }

  pc::Machine& m() { return screen_.machine(); }

  // Pushes the keys and runs one pass for each; true while the loop would go on.
  bool keys(std::initializer_list<uint16_t> words) {
    bool going = true;
    for (uint16_t w : words) {
      m().keyboard().push(w);
      going = panel::main_pass();
      if (!going) break;
    }
    return going;
  }

  // Moves the pointer there (delivered at once) and queues a left press and release.
  void queue_click(int x, int y) {
    m().mouse().host_motion(x, y);
    m().interrupt_point();
    tk::meq_clrallevn();
    m().mouse().host_button(0, true);
    m().mouse().host_button(0, false);
  }
  // A click in one pass; the pointer is then moved out of the way of the screen checks.
  bool click(int x, int y) {
    queue_click(x, y);
    const bool going = panel::main_pass();
    park_pointer();
    return going;
  }
  void park_pointer() {
    m().mouse().host_motion(620, 470);
    m().interrupt_point();
    tk::meq_clrallevn();
  }

  // Runs the whole program with these keys waiting; returns its exit status.
  int run_main(std::initializer_list<uint16_t> words) {
    for (uint16_t w : words) m().keyboard().push(w);
    try {
      panel::main(1, argv_);
    } catch (const pc::ProgramExit& e) {
      return e.status;
    }
    return -1;
  }

  golden::Screen screen_;
  std::string argv0_;
  char* argv_[2] = {nullptr, nullptr};
};

// The panel after its start-up, in the main loop.
class Started : public Panel {
 protected:
  void SetUp() override {
    Panel::SetUp();
    start();
  }
};

}  // namespace spine_test
