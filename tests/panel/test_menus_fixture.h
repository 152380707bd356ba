// The started panel with the stand-in user, for the option menus and item lists: opening a
// menu from the main loop, reading the current row and the open list off the screen, the bytes
// the printer got over the channel and through the BIOS, and waiting inside a loop until a job
// is done.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "panel/mouse_main.h"
#include "panel/panel.h"
#include "panel/printer/state.h"
#include "pc/lpt/endpoint.h"
#include "pc/lpt/lpt.h"
#include "pc/runtime.h"
#include "tests/panel/test_screens_fixture.h"
#include "tests/support/golden.h"

namespace menus_test {

using golden::pixel;
using golden::text_at;
using namespace screens_test;

// The hex bytes of every trace line holding `what` ("bidi1 write", "lpt1 out"), one entry a line.
inline std::vector<std::string> lines_of(const std::string& trace, const std::string& what) {
  std::vector<std::string> out;
  const std::string key = " " + what + " ";
  for (size_t at = trace.find(key); at != std::string::npos; at = trace.find(key, at + 1)) {
    const size_t from = at + key.size(), end = trace.find('\n', from);
    out.push_back(trace.substr(from, end - from));
  }
  return out;
}

// The setting and maintenance commands written over the channel: the queries (50 after the
// length) left out.
inline std::vector<std::string> commands_of(const std::string& trace) {
  std::vector<std::string> out;
  for (const std::string& w : lines_of(trace, "bidi1 write"))
    if (w.find(" 50 ") != 8) out.push_back(w);
  return out;
}

// The open menu's current row, by its raised box; -1 for none, -2 for more than one.
inline int current_row() {
  int found = -1;
  for (int r = 0; r < 8; ++r)
    if (pixel(443, 102 + 22 * r) == 15) found = found < 0 ? r : -2;
  return found;
}
// The open list's entry e shows this label, current or not.
inline ::testing::AssertionResult entry_is(int e, const char* label, bool current) {
  const hbox::window_frame& f = panel::ssm[e];
  if (current && pixel(f.endx - 1, f.endy - 1) != 0)
    return ::testing::AssertionFailure() << "entry " << e << " has no raised box";
  return text_at(f.topx + 3, f.topy + 1, label, current ? 0 : 8, current ? 7 : 15);
}
inline ::testing::AssertionResult result_is(const std::string& text, int colour) {
  return text_at(70, 408, text, colour, 3);
}

class Menus : public Screens {
 protected:
  // The main loop takes the key (a hot letter, Enter, Alt-P) and runs the menu it opens; the
  // steps queued before happen inside.
  void from_main(uint16_t key) {
    m().keyboard().push(key);
    going_ = panel::main_pass();
  }
  // The same, and the user leaves the list and the menu with Esc afterwards.
  void in_menu(uint16_t key, int escapes = 1) {
    for (int i = 0; i < escapes; ++i) then_key(kEsc);
    from_main(key);
  }

  // The user waits inside the loop that polls until ready() holds.
  void then_wait_for(std::function<bool()> ready) {
    then([this, ready] { wait_step(ready, 0); });
  }

  bool going_ = true;

 private:
  void wait_step(std::function<bool()> ready, long waited) {
    if (ready()) return;
    if (waited > 1000000) throw Stuck{};
    user_->steps.push_front([this, ready, waited] { wait_step(ready, waited + 1); });
  }
};

}  // namespace menus_test
