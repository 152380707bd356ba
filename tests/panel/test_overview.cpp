// The settings overview on the started panel: the texts for a known set of settings read back
// from the printer, the rules that pick a label, refresh and hand-over, and the message when
// the settings cannot be read.
#include <gtest/gtest.h>

#include <string>

#include "panel/messages.h"
#include "panel/panel.h"
#include "panel/printer/commands.h"
#include "panel/printer/settings.h"
#include "panel/printer/state.h"
#include "panel/viewer.h"
#include "pc/dos/dos.h"
#include "tests/panel/test_screens_fixture.h"
#include "tests/support/golden.h"

namespace {

using golden::pixel;
using golden::text_at;
using namespace screens_test;

const char kOptionsRequest[] = " bidi1 write a5 00 04 50 e0 e7 ee\n";

class Overview : public Screens {
 protected:
  // The printer's settings changed by its own commands, so the overview must read them back.
  void set_printer() {
    panel::LINES = 66;
    for (int no : {3, 5, 7, 33, 14, 19, 23, 25, 35, 37, 38, 56}) ASSERT_EQ(panel::setting(no), 0);
    panel::reset_printer_state();  // the panel forgets; only the printer knows
    panel::STATUS = 0;
    panel::OPT_KNOWN = 1;
    panel::INKCOLOR = 2;
  }
  static ::testing::AssertionResult entry(int x, int y, const char* label, const std::string& value,
                                          int value_dx = 93) {
    if (auto r = text_at(x, y, label, 15, 8); !r) return r;
    return text_at(x + value_dx, y, value, 14, 8);
  }
};

TEST_F(Overview, ShowsThePrintersSettingsWithTheListsLabels) {
  set_printer();
  then_check([] {
    EXPECT_TRUE(entry(50, 340, "Quality   :", "Draft "));
    EXPECT_TRUE(entry(240, 340, "Bidi.print:", "Off "));
    EXPECT_TRUE(entry(430, 340, "Paper  :", "A4            ", 70));
    EXPECT_TRUE(entry(50, 356, "Top margin:", "0.63 inch "));  // landscape A4
    EXPECT_TRUE(entry(240, 356, "Ink saver :", "Medium savings "));
    EXPECT_TRUE(entry(50, 372, "Transpar. :", "No    "));
    EXPECT_TRUE(entry(240, 372, "Font      :", "Courier   16.7cpi"));
    EXPECT_TRUE(entry(50, 388, "Orient.   :", "Landscape "));
    EXPECT_TRUE(entry(240, 388, "Autowrap  :", "Off  "));
    EXPECT_TRUE(entry(430, 388, "CR Def.:", "CR=CR+LF ", 70));
    EXPECT_TRUE(entry(50, 404, "Lines     :", "66"));
    EXPECT_TRUE(entry(240, 404, "Symbol set:", "Roman-8        "));
    EXPECT_EQ(pixel(27, 331), 8);
  });
  then_key(kEsc);
  EXPECT_EQ(panel::overview(), 0);
  EXPECT_EQ(panel::ORIENTATION, 1);
  EXPECT_EQ(pixel(100, 380), 3);  // the plain help box again
}

TEST_F(Overview, TopMarginAndInkSaverFollowTheOtherSettings) {
  struct Case {
    int16_t paper, orientation, inkcolor;
    const char* margin;  // TOF 2
    const char* saver;   // mono 2, colour 1
  } cases[] = {
      {1, 1, 2, "0.63 inch ", "Medium savings "}, {0, 1, 1, "0.75 inch ", "Maximum savings"},
      {8, 0, 0, "0.75 inch ", "Medium savings "}, {9, 0, 2, "1.25 inch ", "Medium savings "},
      {5, 0, 1, "0.50 inch ", "Maximum savings"}, {6, 0, 1, "1.25 inch ", "Maximum savings"},
  };
  for (const Case& c : cases) {
    panel::PAPER = c.paper, panel::ORIENTATION = c.orientation, panel::INKCOLOR = c.inkcolor;
    panel::TOF = 2, panel::INKSAVER_MONO = 2, panel::INKSAVER_COLOR = 1;
    panel::STATUS = 5;  // not ready: nothing is read, the values stay as set
    then_check([c] {
      EXPECT_TRUE(entry(50, 356, "Top margin:", c.margin)) << c.paper << "/" << c.orientation;
      EXPECT_TRUE(entry(240, 356, "Ink saver :", c.saver)) << c.inkcolor;
    });
    then_key(kEsc);
    EXPECT_EQ(panel::overview(), 0);
  }
}

TEST_F(Overview, F2AndACartridgeChangeReadAgainF1AsksForTheHelp) {
  const size_t at = mark();
  then_key(kF2);
  then_check([this, at] { EXPECT_EQ(count(since(at), kOptionsRequest), 2); });
  then([] { panel::INKCOLOR = 1; });  // the status poll found another cartridge
  then_check([this, at] { EXPECT_EQ(count(since(at), kOptionsRequest), 3); });
  then_click(500, 27);  // the F2 hint
  then_check([this, at] { EXPECT_EQ(count(since(at), kOptionsRequest), 4); });
  then_click(600, 27);      // the rest of the hint: nothing
  then_click(500, 380, 1);  // a right click: nothing
  then_check([this, at] { EXPECT_EQ(count(since(at), kOptionsRequest), 4); });
  then_key(kF1);
  EXPECT_EQ(panel::overview(), 1);
  EXPECT_EQ(user_->spare, 0);

  struct Case {
    uint16_t key;
    int x, y;
    int result;
  } cases[] = {{kF1, 0, 0, 1},  {kEsc, 0, 0, 0},  {letter('q'), 0, 0, 0}, {kEnter, 0, 0, 0},
               {0, 500, 10, 1}, {0, 300, 380, 0}, {0, 530, 10, 1},        {0, 531, 10, 0}};
  for (const Case& c : cases) {
    if (c.key)
      then_key(c.key);
    else
      then_click(c.x, c.y);
    EXPECT_EQ(panel::overview(), c.result) << c.key << " " << c.x << "," << c.y;
    EXPECT_EQ(user_->spare, 0);
    park_pointer();
  }
}

TEST_F(Overview, UnreadableSettingsAreReported) {
  struct Case {
    const char* what;
    int16_t status, bidi_drv;
    bool driver;
  } cases[] = {{"printer not ready", 1, 1, true},
               {"no reply", 0, 1, true},
               {"without the channel", 0, 0, false}};
  for (const Case& c : cases) {
    panel::STATUS = c.status, panel::BIDI_DRV = c.bidi_drv;
    if (std::string(c.what) == "no reply") sim("reply none");
    if (!c.driver) m().dos().add_device("BIDI1", [] { return nullptr; });
    panel::result_msg(panel::MSG_Result_Clear, 0);
    const size_t at = mark();
    EXPECT_EQ(panel::overview(), 0) << c.what;
    EXPECT_TRUE(text_at(70, 408, panel::MSG_Result_UnknownSet, 4, 3)) << c.what;
    EXPECT_EQ(count(since(at), " tone 500 150\n"), 1) << c.what;
    EXPECT_EQ(pixel(100, 380), 3) << c.what;
    EXPECT_EQ(user_->idles, 0) << "it never waited";
  }
}

TEST_F(Overview, FromTheMainWindow) {
  then_check([] { EXPECT_TRUE(golden::matches(pc::current(), "overview")); });
  then_key(kEsc);
  m().keyboard().push(kF2);
  EXPECT_TRUE(panel::main_pass());
}

}  // namespace
