// The main loop: focus keys, hot letters, mouse clicks, the program end, and the small helpers.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "panel/mainwin.h"
#include "panel/messages.h"
#include "panel/panel.h"
#include "panel/printer/state.h"
#include "panel/regions.h"
#include "panel/reset.h"
#include "pc/trace.h"
#include "tests/panel/test_spine_fixture.h"
#include "tests/support/golden.h"
#include "toolkit/display/surface.h"
#include "toolkit/input/mouse.h"

namespace {

using golden::pixel;
using golden::text_at;
using spine_test::label_at;
using spine_test::letter;
using namespace spine_test;  // key words

std::string spaces(int n) {
  return std::string(size_t(n), ' ');
}

// Button i shows the current look and the others the idle one; the column and the help box
// belong to button i.
::testing::AssertionResult current_is(int i) {
  if (panel::current_button() != i)
    return ::testing::AssertionFailure() << "current button " << panel::current_button();
  for (int b = 0; b < 4; ++b) {
    const int top = panel::mmenu[b].topy;
    const bool cur = b == i;
    if (pixel(243, top) != (cur ? 0 : 15) || pixel(400, top + 25) != (cur ? 15 : 0))
      return ::testing::AssertionFailure() << "button " << b << " has the wrong box";
    if (auto r = label_at(246, top + 5, panel::m_menu[b], cur ? 0 : 8, 7, true); !r) return r;
  }
  for (int row = 0; row < 8; ++row)
    if (auto r = label_at(444, 103 + 22 * row, panel::s_menu[i][row], 8, 7, false); !r) return r;
  return text_at(70, 340, panel::onlinehelp[i][0], 1, 3);
}

std::vector<uint8_t> display_memory() {
  std::vector<uint8_t> v;
  for (int k = 0; k < 4; ++k) v.insert(v.end(), pc::vram_plane(k), pc::vram_plane(k) + 38400);
  return v;
}

using Loop = Started;

TEST_F(Loop, StartsWithPrinterSettingsCurrent) {
  EXPECT_TRUE(current_is(0));
  EXPECT_STREQ(panel::src_directory, "C:\\QX2740");
  EXPECT_TRUE(panel::slot_full(1));
  EXPECT_EQ(tk::_isgraphmode, 1);
}

TEST_F(Loop, ArrowsAndTabMoveTheCurrentButtonAndWrap) {
  struct Case {
    std::vector<uint16_t> keys;
    int current;
  };
  for (const Case& c :
       {Case{{kUp}, 3}, Case{{kShiftTab}, 3}, Case{{kTab}, 1}, Case{{kDown, kDown}, 2},
        Case{{kDown, kDown, kDown, kDown}, 0}, Case{{kUp, kDown}, 0}, Case{{kUp, kUp, kTab}, 3}}) {
    while (panel::current_button() != 0) ASSERT_TRUE(keys({kDown}));
    for (uint16_t k : c.keys) ASSERT_TRUE(keys({k})) << "moving onto Exit must not end";
    EXPECT_TRUE(current_is(c.current)) << "after " << c.keys.size() << " keys";
  }
}

TEST_F(Loop, FocusMoveClearsTheResultLine) {
  panel::result_msg(panel::MSG_Result_Notready, 4);
  ASSERT_TRUE(keys({kDown}));
  EXPECT_TRUE(text_at(70, 408, spaces(56), 0, 3));
}

TEST_F(Loop, HotLettersMakeTheirButtonCurrentInEitherCase) {
  struct Case {
    char key;
    int current;
  };
  for (Case c : {Case{'s', 1}, Case{'C', 2}, Case{'p', 0}, Case{'S', 1}, Case{'P', 0}}) {
    m().keyboard().push(letter(c.key));
    m().keyboard().push(kEsc);  // closes the menu the letter opened
    ASSERT_TRUE(panel::main_pass()) << c.key;
    EXPECT_TRUE(current_is(c.current)) << c.key;
  }
}

TEST_F(Loop, OtherLettersEscAndUnknownKeysChangeNothing) {
  ASSERT_TRUE(keys({kDown}));
  const auto before = display_memory();
  ASSERT_TRUE(keys({letter('x'), letter('q'), letter('Z'), kEsc, uint16_t('['), 0x4400}));
  EXPECT_EQ(display_memory(), before);
  EXPECT_EQ(panel::current_button(), 1);
}

TEST_F(Loop, PortKeyClearsTheResultLine) {
  for (char c : {'l', 'L'}) {
    panel::result_msg(panel::MSG_Result_SetOK, 0);
    m().keyboard().push(letter(c));
    m().keyboard().push(kEsc);  // for the port dialog
    ASSERT_TRUE(panel::main_pass());
    EXPECT_TRUE(text_at(70, 408, spaces(56), 0, 3)) << c;
    EXPECT_TRUE(current_is(0));
  }
}

TEST_F(Loop, MenuKeysComeBackToTheCurrentButton) {
  ASSERT_TRUE(keys({kDown}));
  for (uint16_t k : {kEnter, kAltP, kF1, kF2}) {
    m().keyboard().push(k);
    if (k != kF1) m().keyboard().push(kEsc);  // closes the menu or the overview
    ASSERT_TRUE(panel::main_pass()) << k;
    EXPECT_TRUE(current_is(1)) << k;
  }
}

TEST_F(Loop, ClickOnAButtonMakesItCurrent) {
  ASSERT_TRUE(click(300, 180));
  EXPECT_TRUE(current_is(2));
  ASSERT_TRUE(click(250, 101));
  EXPECT_TRUE(current_is(0));
}

TEST_F(Loop, OnlyTheOldestQueuedMouseEventIsUsed) {
  queue_click(300, 140);
  m().mouse().host_button(0, true);  // a second click in the same pass
  m().mouse().host_button(0, false);
  ASSERT_TRUE(panel::main_pass());
  EXPECT_EQ(tk::meq_getevn(), nullptr);
  park_pointer();
  EXPECT_TRUE(current_is(1));
  ASSERT_TRUE(panel::main_pass());
  EXPECT_TRUE(current_is(1));
}

TEST_F(Loop, ClicksOnHintsActLikeTheirKeys) {
  // The loop's own key read takes the first key; the screen the click opens takes the Esc.
  auto answer_with_esc = [&] {
    m().keyboard().push(letter('x'));
    m().keyboard().push(kEsc);
  };
  panel::result_msg(panel::MSG_Result_SetOK, 0);
  answer_with_esc();
  ASSERT_TRUE(click(560, 310));  // port button: like "L"
  EXPECT_TRUE(text_at(70, 408, spaces(56), 0, 3));
  for (auto [x, y] : {std::pair{480, 10}, std::pair{600, 25}}) {  // F1 and F2 hints
    answer_with_esc();
    ASSERT_TRUE(click(x, y));
    m().keyboard().clear();
    EXPECT_TRUE(current_is(0));
  }
}

TEST_F(Loop, ClickOnExitOrOnARowWithExitCurrentEndsTheLoop) {
  ASSERT_TRUE(keys({kUp}));
  EXPECT_FALSE(click(500, 150));  // a settings row
}

TEST_F(Loop, ClickOnTheExitButtonShowsItCurrentAndEndsTheLoop) {
  EXPECT_FALSE(click(300, 260));
  EXPECT_EQ(panel::current_button(), 3);
  EXPECT_EQ(pixel(243, 251), 0);  // sunken
  EXPECT_EQ(pixel(243, 100), 15);
}

// The whole program, ended by keys: status 0, the display back in text mode, slots released.
class Ending : public Panel, public ::testing::WithParamInterface<std::vector<uint16_t>> {};

TEST_P(Ending, ProgramEndsWithStatusZeroInTextMode) {
  m().trace().keep_in_memory(true);
  std::vector<uint16_t> words = GetParam();
  for (uint16_t w : words) m().keyboard().push(w);
  EXPECT_EQ(run_main({}), 0);
  EXPECT_EQ(tk::_isgraphmode, 0);
  EXPECT_NE(m().trace().kept().find(" mode 3\n"), std::string::npos);
  for (int k = 0; k < panel::kSlots; ++k) EXPECT_FALSE(panel::slot_full(k));
  EXPECT_EQ(m().runtime().stderr_text(), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, Ending,
                         ::testing::Values(std::vector<uint16_t>{kAltX},
                                           std::vector<uint16_t>{letter('e')},
                                           std::vector<uint16_t>{letter('E')},
                                           std::vector<uint16_t>{kUp, kEnter},
                                           std::vector<uint16_t>{kDown, kDown, kDown, kEnter},
                                           std::vector<uint16_t>{kDown, kUp, kAltX}));

TEST_F(Panel, ProgramDirectoryComesFromArgvZero) {
  struct Case {
    const char* argv0;
    const char* dir;
  };
  const std::string deep = "C:\\" + std::string(90, 'D') + "\\INKDESK.EXE";
  for (Case c :
       {Case{"C:\\QX2740\\INKDESK.EXE", "C:\\QX2740"}, Case{"C:\\INKDESK.EXE", "C:"},
        Case{"INKDESK.EXE", "."}, Case{"C:INKDESK.EXE", "C:."}, Case{deep.c_str(), nullptr}}) {
    golden::Screen fresh;
    stage_driver(fresh);
    set_argv0(c.argv0);
    panel::reset_panel();
    start();
    if (c.dir)
      EXPECT_STREQ(panel::src_directory, c.dir) << c.argv0;
    else
      EXPECT_EQ(std::string(panel::src_directory), deep.substr(0, 80));
    panel::reset_panel();
  }
}

TEST_F(Panel, LogoIsFoundBesideAProgramStartedWithoutAPath) {
  std::filesystem::copy_file(std::string(INK_SOURCE_DIR) + "/assets/orvlogo.bmp",
                             screen_.dir() + "/ORVLOGO.BMP");
  set_argv0("INKDESK.EXE");  // run from C:\, the current directory
  start();
  int mark = 0;
  for (int x = 22; x < 198; ++x) mark += pixel(x, 300) != 7;
  EXPECT_GT(mark, 10);
}

TEST(Atoi, DecimalValueNarrowedTo16BitsAfterA32BitLong) {
  struct Case {
    const char* text;
    int value;
  };
  for (Case c : {Case{"60", 60}, Case{"  -5", -5}, Case{"128abc", 128}, Case{"+7", 7}, Case{"", 0},
                 Case{"abc", 0}, Case{"70000", 4464}, Case{"-32769", 32767},
                 Case{"99999999999", -1}, Case{"-99999999999", 0}, Case{nullptr, 0}})
    EXPECT_EQ(panel::atoi(c.text), c.value) << (c.text ? c.text : "null");
}

TEST_F(Panel, BeepsAreOneToneForSuccessAndTwoForFailure) {
  m().trace().keep_in_memory(true);
  panel::beep_ok();
  panel::beep_ng();
  const std::string& t = m().trace().kept();
  const size_t ok = t.find(" tone 850 100\n"), low = t.find(" tone 500 150\n"),
               high = t.find(" tone 2000 150\n");
  ASSERT_NE(ok, std::string::npos) << t;
  ASSERT_NE(low, std::string::npos) << t;
  ASSERT_NE(high, std::string::npos) << t;
  EXPECT_LT(ok, low);
  EXPECT_LT(low, high);
}

TEST_F(Panel, NoGraphicsAdapterEndsWithTheMonitorMessage) {
  golden::Screen none("[video]\nadapter = none\n");
  EXPECT_EQ(run_main({}), 1);
  EXPECT_EQ(none.machine().runtime().stderr_text(),
            "This program runs ONLY ON STANDARD VGA MONITORS!");
}

// The window's close ends a program that does not answer its Alt-X (one deep in a printer
// wait) from outside; the session's settings are written all the same, once.
TEST_F(Started, AnEndFromOutsideTheLoopStillWritesTheSettings) {
  auto text = [&] {
    std::ifstream in(screen_.dir() + "/QX2740/INKDESK.CFG", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  const std::string before = text();
  ASSERT_NE(before.find("Quality =       0"), std::string::npos) << before;
  panel::QUALITY = 1;
  try {
    pc::exit(0);
  } catch (const pc::ProgramExit& e) {
    EXPECT_EQ(e.status, 0);
  }
  EXPECT_NE(text().find("Quality =       1"), std::string::npos) << text();
}

}  // namespace
