// A machine for the printer-link tests: drive C: with the channel driver loaded, LPT1 on the
// in-process simulated printer, the virtual clock, the toolkit in graphics mode and every printer
// global at its start value. The trace is kept in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "panel/printer/bidi.h"
#include "panel/printer/reset.h"
#include "panel/printer/state.h"
#include "panel/printer/status.h"
#include "pc/clock.h"
#include "pc/mouse.h"
#include "tests/panel/test_bidi_machine.h"
#include "toolkit/display/surface.h"
#include "toolkit/display/text.h"
#include "toolkit/input/mouse.h"

namespace printer_test {

class Link : public ::testing::Test {
 protected:
  explicit Link(const std::string& extra_ini = "", const char* config_sys = bidi_test::kDriverLine)
      : box_(c_, extra_ini, config_sys) {}

  void SetUp() override {
    panel::reset_link_for_tests();
    std::strcpy(panel::port, "BIDI1");
    tk::mou_reset_for_tests();
    tk::reset_display();
  }
  void TearDown() override {
    panel::reset_link_for_tests();
    tk::mou_reset_for_tests();
    tk::reset_display();
  }

  void graphics() {
    tk::linkhan(tk::_stdhan_HGCEGA_all_link);
    tk::inithan(tk::initstdhan, 0, nullptr, tk::_ENGMD1_font);
    tk::selecthan(tk::_all_select, tk::_autoselect(tk::_hanmode));
    tk::meq_init(&tk::_mouarrow);
  }

  pc::Machine& m() { return box_.m(); }
  uint64_t now() { return m().clock().now_ms(); }
  // A printer word; fails the test when the simulator refuses it.
  void sim(const std::string& words) { ASSERT_EQ(box_.sim(words), "") << words; }
  const std::string& trace() { return m().trace().kept(); }
  // Trace lines from this point on.
  size_t mark() { return trace().size(); }
  std::string since(size_t at) { return trace().substr(at); }

  // Lets the poll interval pass and runs one poll.
  void poll() {
    m().clock().advance(2000);
    panel::check_printer();
  }

  bidi_test::TempDrive c_;
  bidi_test::Booted box_;
};

// How often `needle` occurs in `text`.
inline int count(const std::string& text, const std::string& needle) {
  int n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

}  // namespace printer_test
