// The confirmation and the port dialog on the started panel: answers by key and by click, the
// buttons they give back, the port check, and the detection on a new port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/detect_screen.h"
#include "panel/dialogs.h"
#include "panel/mainwin.h"
#include "panel/messages.h"
#include "panel/printer/bidi.h"
#include "panel/printer/detect.h"
#include "panel/printer/state.h"
#include "panel/printer/status.h"
#include "pc/clock.h"
#include "pc/lpt/endpoint.h"
#include "pc/lpt/lpt.h"
#include "tests/panel/test_screens_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/trace_order.h"

namespace {

using golden::pixel;
using golden::text_at;
using spine_test::label_at;
using spine_test::letter;
using namespace screens_test;

constexpr uint16_t kLeft = 0x4B00, kRight = 0x4D00;

// What a click or a key sequence does in the dialog.
struct Act {
  uint16_t key = 0;  // 0: a click at (x, y)
  int x = 0, y = 0, button = 0;
};
Act key(uint16_t k) {
  return {k};
}
Act press_at(int x, int y, int button = 0) {
  return {0, x, y, button};
}

class Dialogs : public Screens {
 protected:
  void act(const std::vector<Act>& acts) {
    for (const Act& a : acts) {
      if (a.key)
        then_key(a.key);
      else
        then_click(a.x, a.y, a.button);
    }
  }
  // Button i shows the look; the label's hot letter in red where the look has it.
  ::testing::AssertionResult button_is(int i, panel::Look look) {
    const hbox::window_frame& b = panel::mmenu[i];
    const bool sunken = look == panel::Look::current;
    if (pixel(b.topx, b.topy) != (sunken ? 0 : 15))
      return ::testing::AssertionFailure() << "button " << i << " box";
    const bool dark = look == panel::Look::idle || look == panel::Look::dimmed;
    const bool hot = look == panel::Look::idle || look == panel::Look::current;
    return label_at(b.topx + 3, b.topy + 5, panel::m_menu[i], dark ? 8 : 0, 7, hot);
  }
  void add_port(int n, const std::string& endpoint) {
    std::string err;
    m().lpt().set_endpoint(n, pc::make_endpoint(endpoint, "", &err));
    ASSERT_EQ(err, "");
  }
};

TEST_F(Dialogs, WarningAnswersByKeyAndByClick) {
  struct Case {
    std::vector<Act> acts;
    int result;
  } cases[] = {
      {{key(kEnter)}, 0},
      {{key(letter('y'))}, 0},
      {{key(letter('Y'))}, 0},
      {{press_at(270, 257)}, 0},
      {{key(kEsc)}, 1},
      {{key(letter('c'))}, 1},
      {{key(letter('C'))}, 1},
      {{press_at(365, 257)}, 1},
      {{key(kTab), key(kTab), key(kEnter)}, 0},
      {{key(kTab), key(kEnter)}, 1},
      {{key(kShiftTab), key(kEnter)}, 1},
      {{key(kRight), key(kLeft), key(kEnter)}, 0},
      {{key(letter('x')), key(kUp), key(kEnter)}, 0},  // other keys do nothing
      {{press_at(330, 257), key(kEnter)}, 0},          // the well's border is not the button
      {{press_at(365, 245), key(kEnter)}, 0},
      {{press_at(365, 257, 1), key(kEnter)}, 0},  // the right button
      {{key(kTab), press_at(270, 257)}, 0},
  };
  for (const Case& c : cases) {
    act(c.acts);
    EXPECT_EQ(panel::warning(0, 0, panel::MSG_Reset_Ink[0], panel::MSG_Reset_Ink[1],
                             panel::MSG_Reset_Ink[2]),
              c.result)
        << c.acts.size() << " acts, first key " << c.acts[0].key;
    user_->steps.clear();
    m().keyboard().clear();
  }
}

TEST_F(Dialogs, WarningShowsItsLinesAndMovesTheSelection) {
  then_check([] {
    EXPECT_TRUE(golden::matches(pc::current(), "dialog_warning"));
    EXPECT_TRUE(text_at(235, 175, panel::MSG_Factory_Default[0], 0, 15));
    EXPECT_TRUE(text_at(235, 215, panel::MSG_Factory_Default[2], 0, 15));
    EXPECT_EQ(pixel(243, 248), 15);  // Yes raised
  });
  then_key(kTab);
  then_check([] {
    EXPECT_EQ(pixel(243, 248), 7);  // back in its well
    EXPECT_EQ(pixel(333, 248), 15);
    EXPECT_TRUE(label_at(340, 250, panel::MSG_Cancel, 0, 7, true));
  });
  then_key(kEnter);
  EXPECT_EQ(panel::warning(0, 0, panel::MSG_Factory_Default[0], panel::MSG_Factory_Default[1],
                           panel::MSG_Factory_Default[2]),
            1);
}

TEST_F(Dialogs, ClosingRepaintsTheButtonsForTheWindowUnderneath) {
  struct Case {
    int emul2, cur_window;
  } cases[] = {{2, 0}, {1, 1}, {0, 1}};
  for (const Case& c : cases) {
    then_key(kEsc);
    panel::warning(c.emul2, c.cur_window, "a", "b", "c");
    for (int i = 0; i < 4; ++i) {
      panel::Look look = c.cur_window == 1 ? panel::Look::dimmed : panel::Look::idle;
      if (i == c.emul2) look = c.cur_window == 1 ? panel::Look::open : panel::Look::current;
      EXPECT_TRUE(button_is(i, look)) << c.emul2 << "/" << c.cur_window << " button " << i;
    }
    for (auto [x, y] : {std::pair{211, 156}, std::pair{429, 289}, std::pair{300, 230}})
      EXPECT_EQ(pixel(x, y), 7) << x << "," << y;
  }
}

TEST_F(Dialogs, PortDialogStartsOnThePortInUseAndWrapsBothWays) {
  then_check([] {
    EXPECT_TRUE(golden::matches(pc::current(), "dialog_port"));
    EXPECT_TRUE(text_at(235, 195, panel::MSG_Port_Select[1], 0, 15));
    EXPECT_TRUE(label_at(240, 250, panel::MSG_LPT[0], 0, 7, true));
    EXPECT_TRUE(label_at(305, 250, panel::MSG_LPT[1], 8, 7, true));
  });
  struct Step {
    uint16_t key;
    int selected;
  } steps[] = {{kTab, 1}, {kRight, 2}, {kTab, 0}, {kLeft, 2}, {kShiftTab, 1}, {kShiftTab, 0}};
  for (const Step& s : steps) {
    then_key(s.key);
    then_check([s] {
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pixel(233 + 65 * i, 248), i == s.selected ? 15 : 7) << s.key << " " << i;
    });
  }
  then_key(kEsc);
  panel::select_port(0, 0);
}

TEST_F(Dialogs, EscAndThePortInUseChangeNothing) {
  const auto before = display_memory();
  for (std::vector<Act> acts : {std::vector<Act>{key(kTab), key(kEsc)}, std::vector<Act>{key('1')},
                                std::vector<Act>{press_at(255, 257)}}) {
    const size_t at = mark();
    act(acts);
    panel::select_port(0, 0);
    EXPECT_EQ(panel::LPT, 1);
    EXPECT_STREQ(panel::port, "BIDI1");
    EXPECT_EQ(panel::SELECT_DSA + panel::ID_KNOWN + panel::OPT_KNOWN + panel::CARTDETECT +
                  panel::INKDETECT,
              5);
    EXPECT_EQ(since(at), "") << "no detection, no tone";
    park_pointer();  // the click left the pointer on the dialog's place
    EXPECT_EQ(display_memory(), before);
  }
}

TEST_F(Dialogs, APortThePcDoesNotHaveIsRefused) {
  for (std::vector<Act> acts : {std::vector<Act>{key('3')}, std::vector<Act>{press_at(385, 257)},
                                std::vector<Act>{key(kLeft), key(kEnter)}}) {
    panel::result_msg(panel::MSG_Result_Clear, 0);
    const size_t at = mark();
    act(acts);
    panel::select_port(0, 0);
    EXPECT_TRUE(text_at(70, 408, "LPT 3 was not found on your PC.", 4, 3));
    EXPECT_EQ(count(since(at), " tone "), 2);  // the error tone, nothing else
    EXPECT_EQ(count(since(at), " tone 500 150\n"), 1);
    EXPECT_EQ(panel::LPT, 1);
    EXPECT_TRUE(label_at(537, 303, "~LPT = 1", 8, 7, true));
  }
}

TEST_F(Dialogs, ANewPortIsDetectedAgainAndShownOnTheButton) {
  add_port(2, "sim");
  const size_t at = mark();
  then_click(320, 257);  // LPT2
  panel::select_port(0, 0);
  EXPECT_EQ(panel::LPT, 2);
  EXPECT_STREQ(panel::port, "BIDI2");
  EXPECT_TRUE(label_at(537, 303, "~LPT = 2", 8, 7, true));
  const std::string t = since(at);
  EXPECT_TRUE(trace_order::in_order(t, trace_order::new_port_detection(2)));
  EXPECT_EQ(count(t, " bidi1 "), 0);
  EXPECT_EQ(panel::STATUS, 0);
  EXPECT_TRUE(text_at(30, 120, panel::MSG_Printer_Status[0], 15));
}

TEST_F(Dialogs, APortWithoutAPrinterEndsNotReadyAfterOneConnect) {
  add_port(2, "usblp:/nonexistent/lp0");
  const size_t at = mark();
  const uint64_t t0 = m().clock().now_ms();
  then_key('2');
  panel::select_port(0, 0);
  EXPECT_EQ(panel::LPT, 2);
  EXPECT_EQ(panel::STATUS, 1);
  EXPECT_TRUE(text_at(30, 120, panel::MSG_Printer_Status[1], 5));
  EXPECT_EQ(count(since(at), " bidi2 "), 0);
  // One connect and its 15 ms, then the status box's tone: none of the later steps ran.
  EXPECT_LT(m().clock().now_ms() - t0, 200u);
}

TEST_F(Dialogs, WithoutTheChannelANewPortGetsItsBiosStatus) {
  add_port(2, "sim");
  panel::BIDI_DRV = 0;
  const size_t at = mark();
  then_key('2');
  panel::select_port(0, 0);
  EXPECT_EQ(panel::STATUS, 0);
  EXPECT_EQ(count(since(at), " bidi"), 0);
  panel::STATUS = 5;
  add_port(3, "usblp:/nonexistent/lp0");  // a port whose printer does not answer
  then_key('3');
  panel::select_port(0, 0);
  EXPECT_EQ(panel::LPT, 3);
  EXPECT_EQ(panel::STATUS, 6);
}

}  // namespace
