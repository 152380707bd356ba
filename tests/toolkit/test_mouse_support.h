#pragma once
// A machine with the toolkit started in graphics mode and the mouse queue running, for the mouse
// layer's tests; host input goes in through the emulated driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/clock.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/runtime.h"
#include "pc/services.h"
#include "toolkit/display/driver.h"
#include "toolkit/display/surface.h"
#include "toolkit/display/text.h"
#include "toolkit/input/mouse.h"

namespace mousetest {

inline pc::Settings settings(const std::string& adapter, const std::string& driver = "yes") {
  return pc::Settings::parse(
      "[clock]\nmode = virtual\n[display]\nfrontend = headless\n[video]\n"
      "adapter = " +
      adapter + "\n[mouse]\ndriver = " + driver + "\n");
}

class MouseTest : public ::testing::Test {
 protected:
  explicit MouseTest(const std::string& adapter = "vga", const std::string& driver = "yes")
      : m(settings(adapter, driver)), use(m) {}

  void SetUp() override {
    m.runtime().set_stderr_echo(false);
    tk::mou_reset_for_tests();
    tk::reset_display();
    tk::linkhan(tk::_stdhan_HGCEGA_all_link);
    tk::inithan(tk::initstdhan, 0, nullptr, tk::_ENGMD1_font);
    tk::selecthan(tk::_all_select, tk::_autoselect(tk::_hanmode));
    ASSERT_EQ(tk::hgraphresult(), 0);
  }
  void TearDown() override {
    tk::mou_reset_for_tests();
    tk::reset_display();
  }

  int start() { return tk::meq_init(&tk::_mouarrow); }

  // Lets n BIOS ticks pass on the virtual clock.
  void ticks(int n) {
    int32_t target = m.clock().clock_ticks() + n;
    while (m.clock().clock_ticks() < target) m.clock().advance(1);
  }
  void press(int button) { m.mouse().host_button(button, true); }
  void release(int button) { m.mouse().host_button(button, false); }
  void move(int x, int y) {
    m.mouse().host_motion(x, y);
    pc::interrupt_point();
  }

  // Every waiting event, oldest first.
  std::vector<tk::mouevnque_t> drain() {
    std::vector<tk::mouevnque_t> out;
    while (tk::mouevnque_t* e = tk::meq_getevn()) out.push_back(*e);
    return out;
  }

  pc::Machine m;
  pc::CurrentMachine use;
};

}  // namespace mousetest
