// The installer's main window: its start-up look, the focus moves of every key, the check boxes
// by key and by click, and the ways the program ends from it.
#include "installer/esethelp.h"
#include "installer/window.h"
#include "tests/installer/inst_fixture.h"
#include "toolkit/display/attr.h"

namespace {

using namespace inst_test;
using golden::pixel;

// The focus look is a raised box over the item's highlight: a white upper-left edge.
bool focused_look(int item) {
  const inst::window_frame& f = inst::menu[item];
  return pixel(f.topx, f.topy + 4) == 15 && pixel(f.endx, f.endy - 4) == 0;
}

::testing::AssertionResult help_shows(int entry) {
  for (int i = 0; i < inst::kHelpLines; ++i)
    if (auto r = golden::text_at(85, 312 + 16 * i, inst::onlinehelp[entry][i], 1, 3); !r) return r;
  return ::testing::AssertionSuccess();
}

using Window = Installer;

TEST_F(Window, StartsOnStartInstallWithTheGeneralHelp) {
  EXPECT_STREQ(inst::Install_path, "C:\\QX2740");
  EXPECT_STREQ(inst::invocation_path, "A:\\");
  EXPECT_EQ(inst::focused_item(), inst::kStart);
  for (int i = 0; i < inst::kItems; ++i) EXPECT_EQ(focused_look(i), i == inst::kStart) << i;
  EXPECT_TRUE(help_shows(inst::kGeneralHelp));
  EXPECT_TRUE(label_at(200, 160, inst::MSG_Bidi, 8, 7, true));  // all 34 characters
  EXPECT_TRUE(golden::text_at(205, 210, "C:\\QX2740", 15, 8));
  EXPECT_EQ(trace().find("mode 12"), trace().find("mode")) << trace();
  EXPECT_EQ(tk::_CW->HAN, &tk::_han10md1);  // the installer's own Hangul font
  EXPECT_TRUE(golden::matches(m(), "inst_mainwin"));
}

TEST_F(Window, EachKeyMovesTheFocusAsTabled) {
  struct Case {
    int from;
    uint16_t key;
    int to;
  } const cases[] = {
      {3, kTab, 4},   {5, kTab, 0},   {0, kShiftTab, 5}, {4, kShiftTab, 3}, {0, kDown, 1},
      {2, kDown, 3},  {3, kDown, 3},  {5, kDown, 5},     {1, kUp, 0},       {0, kUp, 0},
      {3, kUp, 2},    {5, kUp, 2},    {3, kLeft, 5},     {5, kLeft, 4},     {1, kLeft, 1},
      {4, kRight, 5}, {5, kRight, 3}, {2, kRight, 2},
  };
  for (const Case& c : cases) {
    while (inst::focused_item() != c.from) keys({kTab});
    keys({c.key});
    EXPECT_EQ(inst::focused_item(), c.to) << c.from << " " << c.key;
    for (int i = 0; i < inst::kItems; ++i)
      EXPECT_EQ(focused_look(i), i == c.to) << c.from << " " << i;
    if (c.to != c.from) {
      EXPECT_TRUE(help_shows(c.to)) << c.from << " " << c.key;
    }
  }
}

// The check mark's pixels inside box 0 or 1.
int marked(int box) {
  int n = 0;
  for (int y = 136 + 25 * box; y <= 147 + 25 * box; ++y)
    for (int x = 171; x <= 182; ++x) n += pixel(x, y) == 0;
  return n;
}

TEST_F(Window, CheckBoxesToggleByLetterAndByTheBoxInterior) {
  ASSERT_GT(marked(0), 0);
  ASSERT_GT(marked(1), 0);
  keys({letter('P')});
  EXPECT_EQ(inst::flag_path, 0);
  EXPECT_EQ(marked(0), 0);
  keys({letter('p')});
  EXPECT_EQ(inst::flag_path, 1);
  EXPECT_GT(marked(0), 0);
  keys({letter('d')});
  EXPECT_EQ(inst::flag_device, 0);
  EXPECT_EQ(marked(1), 0);
  click(176, 166);  // inside the driver box
  EXPECT_EQ(inst::flag_device, 1);
  click(176, 141);
  EXPECT_EQ(inst::flag_path, 0);
  click(250, 143);  // the label's text
  click(170, 141);  // the box's own edge
  EXPECT_EQ(inst::flag_path, 0);
  EXPECT_EQ(inst::focused_item(), inst::kStart);
  // Enter on a focused label toggles it too.
  keys({kShiftTab, kShiftTab, kShiftTab, kEnter});
  EXPECT_EQ(inst::focused_item(), inst::kPathBox);
  EXPECT_EQ(inst::flag_path, 1);
}

TEST_F(Window, EscDoesNothing) {
  const auto before = screens_test::display_memory();
  keys({kEsc, kEsc});
  EXPECT_EQ(screens_test::display_memory(), before);
}

TEST_F(Window, CancelEndsTheProgramWithNothingChanged) {
  const auto disk = disk_c();
  // "C", Enter on the focused Cancel button, and a click on it.
  then_key(letter('c'));
  EXPECT_EQ(run(), 0);
  boot();
  then_keys({kLeft, kEnter});
  EXPECT_EQ(run(), 0);
  boot();
  then_click(460, 268);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(disk_c(), disk);
  EXPECT_EQ(read_host_file(c() / "AUTOEXEC.BAT"), kOldAutoexec);
  EXPECT_NE(trace().find(" exit 0\n"), std::string::npos) << trace();
}

TEST_F(Window, ACriticalErrorIsRetriedUntilDosGivesTheDriveUp) {
  // The disk is taken out of A: and the read-me is asked for.
  fs::rename(a(), disk_a_->path() / "away");
  const size_t at = mark();
  keys({letter('A')});
  EXPECT_GT(screens_test::count(since(at), "critical A: not-ready retry"), 50);
  EXPECT_EQ(screens_test::count(since(at), "critical A: not-ready fail"), 0);
  EXPECT_TRUE(result_line(inst::MSG_Not_Found, 4));
  // The disk is back: the next try reads it.
  fs::rename(disk_a_->path() / "away", a());
  then([] {
    EXPECT_TRUE(golden::text_at(83, 305, "Remote Control Panel for Color Tessavolen 2740", 15, 1));
  });
  then_key(kEsc);
  keys({letter('a')});
}

}  // namespace
