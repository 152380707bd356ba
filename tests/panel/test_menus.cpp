// The option menus on the started panel: each menu's look, moving the current row, hot letters
// and clicks, the viewers and the port dialog from inside, Alt-X, and the rows that start
// printer jobs, by their bytes on the channel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "panel/dialogs.h"
#include "panel/mainwin.h"
#include "panel/menus.h"
#include "panel/messages.h"
#include "panel/panel.h"
#include "panel/printer/state.h"
#include "panel/regions.h"
#include "panel/status_box.h"
#include "tests/panel/test_menus_fixture.h"
#include "tests/support/trace_order.h"

namespace {

using namespace menus_test;
using spine_test::label_at;
using spine_test::letter;

const char* help_line(int menu, int row) {
  switch (menu) {
    case 0:
      return panel::onlinehelp_com[row][0];
    case 1:
      return panel::onlinehelp_pcl[row][0];
    case 2:
      return panel::onlinehelp_car[row][0];
    default:
      return panel::onlinehelp_rep[row][0];
  }
}

// The open menu shows its rows with row `row` current and that row's help.
::testing::AssertionResult menu_shows(int menu, int row) {
  if (current_row() != row) return ::testing::AssertionFailure() << "current row " << current_row();
  for (int r = 0; r <= panel::last_row(menu); ++r)
    if (auto a = label_at(444, 103 + 22 * r, panel::s_menu[menu][r], r == row ? 0 : 8, 7, true); !a)
      return a;
  return text_at(70, 340, help_line(menu, row), 15, 3);
}

TEST_F(Menus, EachMenuOpensInTheSettingsColumnWithItsFirstRowCurrent) {
  struct Case {
    uint16_t key;
    int menu;
    const char* golden;
    int button_after;  // Alt-P keeps the button that was current
  } cases[] = {{letter('p'), 0, "menu_printer_settings", 0},
               {letter('s'), 1, "menu_print_setup", 1},
               {letter('c'), 2, "menu_print_cartridge", 2},
               {kAltP, 4, "menu_maintenance", 2}};
  for (const Case& c : cases) {
    then_check([c] {
      EXPECT_TRUE(golden::matches(pc::current(), c.golden));
      EXPECT_TRUE(menu_shows(c.menu, 0)) << c.golden;
      EXPECT_TRUE(panel::slot_full(2));
    });
    in_menu(c.key);
    EXPECT_TRUE(going_);
    EXPECT_FALSE(panel::slot_full(2)) << c.golden;
    EXPECT_EQ(panel::current_button(), c.button_after) << c.golden;
  }
}

TEST_F(Menus, ArrowsAndTabMoveTheCurrentRowOverTheRowsInUse) {
  struct Case {
    uint16_t open;
    std::vector<uint16_t> keys;
    int menu, row;
  } cases[] = {
      {letter('p'), {kUp}, 0, 6},          {letter('p'), {kShiftTab}, 0, 6},
      {letter('p'), {kDown, kDown}, 0, 2}, {letter('p'), {kTab, kUp}, 0, 0},
      {letter('s'), {kUp, kUp}, 1, 5},     {letter('c'), {kDown, kDown, kDown}, 2, 0},
      {letter('c'), {kUp}, 2, 2},          {kAltP, {kDown, kDown}, 4, 0},
      {kAltP, {kShiftTab}, 4, 1},
  };
  for (const Case& c : cases) {
    then([] { panel::result_msg(panel::MSG_Result_SetOK, 0); });
    for (uint16_t k : c.keys) then_key(k);
    then_check([c] {
      EXPECT_TRUE(menu_shows(c.menu, c.row)) << c.menu << " " << c.keys.size() << " keys";
      EXPECT_TRUE(result_is(panel::MSG_Result_Clear, 0)) << "a move clears the result line";
    });
    in_menu(c.open);
  }
}

TEST_F(Menus, AClickOnARowOpensItsMenuThereAndABlankRowStartsAtTheTop) {
  ASSERT_TRUE(keys({kDown, kDown}));  // Print Cartridge
  for (auto [y, row] : {std::pair{220, 0}, std::pair{133, 1}, std::pair{155, 2}}) {
    then([] {});              // the main loop's own key poll
    then_check([row = row] {  // the pointer stands on the row's label
      EXPECT_EQ(current_row(), row);
      EXPECT_TRUE(text_at(70, 340, help_line(2, row), 15, 3));
    });
    then_key(kEsc);
    ASSERT_TRUE(click(500, y));
    EXPECT_EQ(panel::current_button(), 2);
  }
}

TEST_F(Menus, AClickOnAMainButtonClosesTheMenuAndMakesItCurrent) {
  then_click(300, 150);  // Print Setup
  from_main(letter('p'));
  park_pointer();
  EXPECT_EQ(panel::current_button(), 1);
  EXPECT_FALSE(panel::slot_full(2));
  EXPECT_TRUE(label_at(444, 103, panel::s_menu[1][0], 8, 7, false));  // menu 1's rows, idle
  EXPECT_EQ(pixel(243, 137), 0);                                      // its button sunken
}

TEST_F(Menus, TheViewersAndThePortDialogOpenFromAMenuAndGiveItBack) {
  copy_asset("panel/inkdesk.hlp", "inkdesk.hlp");
  then_key(kDown);
  then_click(480, 10);  // the F1 hint
  then_check([] {
    EXPECT_EQ(pixel(590, 380), 1);  // the viewer's panel
    for (int r = 0; r <= 6; ++r)
      EXPECT_TRUE(label_at(444, 103 + 22 * r, panel::s_menu[0][r], 8, 7, false)) << r;
  });
  then_key(kF2);  // over to the overview
  then_check([] { EXPECT_EQ(pixel(590, 380), 8); });
  then_key(kEsc);
  then_check([] { EXPECT_TRUE(menu_shows(0, 1)); });
  then_key(letter('l'));
  then_check([] { EXPECT_TRUE(text_at(235, 175, panel::MSG_Port_Select[0], 0, 15)); });
  then_key(kEsc);
  then_check([] {
    EXPECT_TRUE(menu_shows(0, 1));
    EXPECT_TRUE(label_at(246, 105, panel::m_menu[0], 0, 7, false));  // the open look
    EXPECT_TRUE(label_at(246, 142, panel::m_menu[1], 8, 7, false));  // dimmed
  });
  in_menu(letter('p'));
  park_pointer();
  EXPECT_EQ(panel::current_button(), 0);
}

TEST_F(Menus, AltXInsideAMenuEndsTheProgramWithTheSettingsSaved) {
  panel::LINES = 77;
  then_key(kDown);
  then_key(kAltX);
  int status = -1;
  try {
    from_main(letter('s'));
  } catch (const pc::ProgramExit& e) {
    status = e.status;
  }
  EXPECT_EQ(status, 0);
  EXPECT_NE(read_host_file(screen_.dir() + "/QX2740/INKDESK.CFG").find("Lines =         77\r\n"),
            std::string::npos);
  for (int k = 0; k < panel::kSlots; ++k) EXPECT_FALSE(panel::slot_full(k));
}

// A printer job by its row: what the user does in the open menu, what the printer receives,
// what the result line says.
struct Job {
  const char* what;
  std::function<void()> setup;
  uint16_t open;
  std::vector<uint16_t> keys;
  std::vector<std::string> commands;
  const char* result;
  int colour;
};

TEST_F(Menus, EachJobSendsItsCommandAndSaysHowItWent) {
  auto black_cartridge = [this] {
    sim("cartridge black");
    panel::INKCOLOR = 1;
  };
  auto no_cartridge = [] { panel::INKCOLOR = 0; };
  auto not_ready = [this] {
    sim("not-ready on");
    panel::STATUS = 1;
  };
  const std::string ok = panel::MSG_Result_SetOK, clear = panel::MSG_Result_Clear,
                    ink = panel::MSG_Result_UnknownInk, busy = panel::MSG_Result_Notready;
  const Job jobs[] = {
      {"self-test",
       nullptr,
       letter('p'),
       {letter('t')},
       {"a5 00 07 40 e0 e7 01 05 08 ff"},
       ok.c_str(),
       0},
      {"self-test, printer not ready", not_ready, letter('p'), {letter('t')}, {}, busy.c_str(), 4},
      {"clean", nullptr, letter('c'), {letter('c')}, {"a5 00 04 40 e0 0d 01"}, ok.c_str(), 0},
      {"ink counter, colour",
       nullptr,
       letter('c'),
       {letter('s'), letter('y')},
       {"a5 00 07 40 e0 09 03 02 03 04"},
       ok.c_str(),
       0},
      {"ink counter, black",
       black_cartridge,
       letter('c'),
       {letter('s'), kEnter},
       {"a5 00 05 40 e0 09 01 01"},
       ok.c_str(),
       0},
      {"ink counter, Cancel",
       nullptr,
       letter('c'),
       {letter('s'), letter('c')},
       {},
       clear.c_str(),
       0},
      {"ink counter, Esc", nullptr, letter('c'), {letter('s'), kEsc}, {}, clear.c_str(), 0},
      {"ink counter, no cartridge",
       no_cartridge,
       letter('c'),
       {letter('s'), letter('y')},
       {},
       ink.c_str(),
       4},
      {"alignment, black",
       black_cartridge,
       letter('c'),
       {letter('a'), kDown, kDown, kEnter},
       {"a5 00 06 40 e0 0b 01 00 01", "a5 00 08 40 e0 0b 04 00 00 00 03"},
       panel::MSG_Result_BidiOK,
       0},
      {"alignment, colour",
       nullptr,
       letter('c'),
       {letter('a'), kUp, kEnter},
       {"a5 00 06 40 e0 0b 01 00 02", "a5 00 08 40 e0 0b 04 00 00 01 05"},
       panel::MSG_Result_BidiOK,
       0},
      {"alignment, patterns only",
       nullptr,
       letter('c'),
       {letter('a'), kEsc},
       {"a5 00 06 40 e0 0b 01 00 02"},
       panel::MSG_Result_BidiSet,
       0},
      {"alignment, no cartridge", no_cartridge, letter('c'), {letter('a')}, {}, ink.c_str(), 4},
      {"hex print mode", nullptr, kAltP, {letter('m')}, {"1b 5b 4b 03 00 00 ba 05"}, ok.c_str(), 0},
  };
  for (const Job& j : jobs) {
    if (j.setup) j.setup();
    const size_t at = mark();
    for (uint16_t k : j.keys) then_key(k);
    then_check([&j] { EXPECT_TRUE(result_is(j.result, j.colour)) << j.what; });
    in_menu(j.open);
    const std::string t = since(at);
    EXPECT_EQ(commands_of(t), j.commands) << j.what;
    EXPECT_EQ(count(t, " tone 500 150\n"), j.colour == 4 ? 1 : 0) << j.what;
    EXPECT_FALSE(panel::slot_full(3)) << j.what;
    // Back to the printer as the start-up found it.
    sim("not-ready off\ncartridge colour");
    panel::STATUS = 0, panel::INKCOLOR = 2, panel::BIDI_DRV = 1;
  }
}

TEST_F(Menus, TheInkCounterResetRedrawsTheGaugeFromTheNewLevel) {
  sim("ink 7 2 2 2");
  panel::INKLEVEL_C = 2;
  panel::display_status();
  EXPECT_EQ(pixel(100, 230), 7);
  const size_t at = mark();
  then_keys({letter('s'), letter('y')});
  then_check([] { EXPECT_EQ(pixel(100, 230), 3); });  // the cyan bar reaches x 170 again
  in_menu(letter('c'));
  EXPECT_EQ(panel::INKLEVEL_C, 7);
  EXPECT_TRUE(
      trace_order::in_order(since(at), {" bidi1 write a5 00 07 40 e0 09 03 02 03 04\n",
                                        " bidi1 write a5 00 04 50 04 0c 00\n", " tone 850 100\n"}));
}

TEST_F(Menus, HexPrintModeTurnsTheChannelOffForTheRestOfTheRun) {
  then_key(letter('m'));
  in_menu(kAltP);
  EXPECT_EQ(panel::BIDI_DRV, 0);
  const size_t at = mark();
  // A setting now goes through the BIOS, the ink reset asks nothing afterwards, and the overview
  // asks nothing either.
  then_keys({letter('q'), kDown, kEnter});
  in_menu(letter('p'));
  then_keys({letter('s'), letter('y')});
  in_menu(letter('c'));
  from_main(kF2);
  const std::string t = since(at);
  EXPECT_EQ(lines_of(t, "lpt1 out"), (std::vector<std::string>{"a5 00 07 40 e0 e7 01 05 00 01",
                                                               "a5 00 07 40 e0 09 03 02 03 04"}));
  EXPECT_EQ(count(t, " bidi1 "), 0) << t;
  EXPECT_EQ(panel::QUALITY, 1);
}

}  // namespace
