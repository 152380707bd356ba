// Choosing in an item list: a value from each list sent and read back from the simulated
// printer, the same without the channel through the BIOS and remembered, the defaults only
// after Yes, a printer that fails in the middle of a change, and the mouse in a list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "panel/dialogs.h"
#include "panel/messages.h"
#include "panel/mouse_main.h"
#include "panel/panel.h"
#include "panel/printer/commands.h"
#include "panel/printer/options.h"
#include "panel/printer/state.h"
#include "panel/regions.h"
#include "tests/panel/test_menus_fixture.h"
#include "tests/support/trace_order.h"

namespace {

using namespace menus_test;
using spine_test::letter;

const uint16_t kP = letter('p'), kS = letter('s');

// One choice: the menu and row hot letters, the keys in the list before Enter, what the printer
// receives, and the setting afterwards.
std::vector<uint16_t> operator+(std::vector<uint16_t> keys, uint16_t k) {
  keys.push_back(k);
  return keys;
}

// The settings globals, to start each choice from the same values.
struct Settings {
  int16_t* const globals[12] = {&panel::QUALITY,     &panel::DIRECTION,     &panel::PAPER,
                                &panel::TOF,         &panel::TRANSPARENCY,  &panel::FONT,
                                &panel::ORIENTATION, &panel::AUTOWRAP,      &panel::CRDEF,
                                &panel::CHARACTER,   &panel::INKSAVER_MONO, &panel::INKSAVER_COLOR};
  int16_t values[12];
  Settings() {
    for (int i = 0; i < 12; ++i) values[i] = *globals[i];
  }
  void restore() const {
    for (int i = 0; i < 12; ++i) *globals[i] = values[i];
  }
};

struct Choice {
  const char* what;
  uint16_t menu, row;
  std::vector<uint16_t> keys;
  std::vector<std::string> commands;
  int16_t* global;
  int16_t value;
};

// A value from every list; the start values are the printer's power-on settings as read at
// start-up.
const Choice kChoices[] = {
    {"quality Draft",
     kP,
     letter('q'),
     {kDown},
     {"a5 00 07 40 e0 e7 01 05 00 01"},
     &panel::QUALITY,
     1},
    {"bidirectional On",
     kP,
     letter('b'),
     {kUp},
     {"a5 00 07 40 e0 e7 01 03 01 00"},
     &panel::DIRECTION,
     0},
    {"paper B5",
     kP,
     letter('p'),
     {kDown, kDown},
     {"a5 00 07 40 e0 e7 01 00 31 0c"},
     &panel::PAPER,
     2},
    {"paper Envel. B5",
     kP,
     letter('p'),
     std::vector<uint16_t>(12, kDown),
     {"a5 00 07 40 e0 e7 01 00 31 63"},
     &panel::PAPER,
     12},
    {"top margin 0.50 inch",
     kP,
     letter('m'),
     {kDown},
     {"a5 00 07 40 e0 e7 01 05 01 30"},
     &panel::TOF,
     2},
    {"ink saver maximum",
     kP,
     letter('s'),
     {kDown, kDown},
     {"a5 00 07 40 e0 e7 01 05 05 03"},
     &panel::INKSAVER_COLOR,
     2},
    {"transparency Yes",
     kS,
     letter('t'),
     {kUp},
     {"a5 00 07 40 e0 e7 01 05 06 02"},
     &panel::TRANSPARENCY,
     0},
    {"font Courier 5 cpi",
     kS,
     letter('f'),
     {kDown, kDown},
     {"a5 00 07 40 e0 e7 01 00 6a 05 a5 00 08 40 e0 e7 01 05 03 00 03"},
     &panel::FONT,
     3},
    {"font CG Times",
     kS,
     letter('f'),
     std::vector<uint16_t>(6, kDown),
     {"a5 00 07 40 e0 e7 01 00 6a 00 a5 00 08 40 e0 e7 01 05 03 10 05"},
     &panel::FONT,
     7},
    {"landscape",
     kS,
     letter('o'),
     {kDown},
     {"a5 00 07 40 e0 e7 01 00 37 01"},
     &panel::ORIENTATION,
     1},
    {"autowrap ON",
     kS,
     letter('a'),
     {kTab},
     {"a5 00 07 40 e0 e7 01 05 02 01"},
     &panel::AUTOWRAP,
     0},
    {"CR=CR+LF", kS, letter('d'), {kDown}, {"a5 00 07 40 e0 e7 01 00 60 01"}, &panel::CRDEF, 1},
    {"symbol set PC-850",
     kS,
     letter('s'),
     {kUp},
     {"a5 00 08 40 e0 e7 01 00 52 01 95"},
     &panel::CHARACTER,
     16},
    {"symbol set PC-866",
     kS,
     letter('s'),
     std::vector<uint16_t>(19, kShiftTab) + kDown,
     {"a5 00 08 40 e0 e7 01 00 52 00 72"},
     &panel::CHARACTER,
     1},
};

TEST_F(Menus, AValueFromEachListReachesThePrinterAndIsReadBack) {
  for (const Choice& c : kChoices) {
    const size_t at = mark();
    then_key(c.row);
    for (uint16_t k : c.keys) then_key(k);
    then_key(kEnter);
    then_check([&c] {
      EXPECT_TRUE(result_is(panel::MSG_Result_SetOK, 0)) << c.what;
      EXPECT_FALSE(panel::slot_full(3)) << "the list has closed";
    });
    in_menu(c.menu);
    const std::string t = since(at);
    EXPECT_EQ(commands_of(t), c.commands) << c.what;
    // The value is the printer's answer to the options query that follows the command.
    EXPECT_TRUE(trace_order::in_order(t, {c.commands.back(), " bidi1 write a5 00 04 50 e0 e7 ee\n",
                                          " bidi1 read a5 00 17 50 e0 e7 ee ", " tone 850 100\n"}))
        << c.what;
    EXPECT_EQ(*c.global, c.value) << c.what;
    sim("reset");
    ASSERT_EQ(panel::check_options(), 1);
  }
}

TEST_F(Menus, DraftAndTransparencyTakeTheirPartnerCommandAlong) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    uint16_t menu, row, key;
    std::vector<std::string> commands;
  } cases[] = {
      {"Draft while Transparency is Yes",
       [] { panel::setting(22); },
       kP,
       letter('q'),
       kDown,
       {"a5 00 07 40 e0 e7 01 05 00 01", "a5 00 07 40 e0 e7 01 05 06 00"}},
      {"Transparency Yes while Draft",
       [] { panel::setting(3); },
       kS,
       letter('t'),
       kUp,
       {"a5 00 07 40 e0 e7 01 05 06 02", "a5 00 07 40 e0 e7 01 05 00 00"}},
  };
  for (const Case& c : cases) {
    c.setup();
    ASSERT_EQ(panel::check_options(), 1);
    const size_t at = mark();
    then_keys({c.row, c.key, kEnter});
    in_menu(c.menu);
    EXPECT_EQ(commands_of(since(at)), c.commands) << c.what;
    // Draft and Transparency No, or LQ and Transparency Yes.
    EXPECT_EQ(panel::QUALITY, c.menu == kP ? 1 : 0) << c.what;
    EXPECT_EQ(panel::TRANSPARENCY, c.menu == kP ? 1 : 0) << c.what;
    sim("reset");
    ASSERT_EQ(panel::check_options(), 1);
  }
}

TEST_F(Menus, WithoutTheChannelAValueGoesThroughTheBiosAndIsRemembered) {
  panel::BIDI_DRV = 0;
  const Settings start;
  for (const Choice& c : kChoices) {
    start.restore();
    const size_t at = mark();
    then_key(c.row);
    for (uint16_t k : c.keys) then_key(k);
    then_keys({kEnter});
    then_check([&c] { EXPECT_TRUE(result_is(panel::MSG_Result_SetOK, 0)) << c.what; });
    in_menu(c.menu);
    const std::string t = since(at);
    EXPECT_EQ(lines_of(t, "lpt1 out"), c.commands) << c.what;
    EXPECT_EQ(count(t, " bidi"), 0) << c.what;
    EXPECT_EQ(*c.global, c.value) << c.what;
  }
  // Draft while Transparency is Yes remembers the Transparency No it sent along, and the other
  // way round.
  start.restore();
  panel::TRANSPARENCY = 0;
  then_keys({letter('q'), kDown, kEnter});
  in_menu(kP);
  EXPECT_EQ(panel::QUALITY, 1);
  EXPECT_EQ(panel::TRANSPARENCY, 1);
  then_keys({letter('t'), kUp, kEnter});
  in_menu(kS);
  EXPECT_EQ(panel::QUALITY, 0);
  EXPECT_EQ(panel::TRANSPARENCY, 0);
  // A printer gone offline since the last poll takes no byte: the list says so and stays open,
  // and nothing is remembered.
  start.restore();
  then_keys({letter('q'), kDown});
  then([this] { sim("offline on"); });
  then_key(kEnter);
  then_check([] {
    EXPECT_TRUE(result_is(panel::MSG_Result_Notready, 4));
    EXPECT_TRUE(entry_is(1, " Draft ", true));
  });
  then_key(kEsc);
  in_menu(kP);
  EXPECT_EQ(panel::QUALITY, 0);
}

TEST_F(Menus, TheDefaultsAreSentOnlyAfterYesInTheConfirmation) {
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;
    std::vector<std::string> commands;
  } cases[] = {
      {"factory, Cancel", {kEnter, letter('c'), kEsc}, {}},
      {"factory, Esc", {kEnter, kEsc, kEsc}, {}},
      {"user, Cancel by click", {kDown, kEnter, 0}, {}},
      {"factory, Yes", {kEnter, letter('y')}, {"1b 5b 4b 06 00 ff ba 00 00 00 b0"}},
      {"user, Yes", {kDown, kEnter, kEnter}, {"1b 5b 4b 01 00 06"}},
  };
  for (const Case& c : cases) {
    const size_t at = mark();
    then_key(letter('d'));
    bool asked = false;
    for (uint16_t k : c.keys) {
      if (k == kEnter && !asked) {
        asked = true;
        then_key(k);
        then_check([] { EXPECT_TRUE(text_at(235, 175, panel::MSG_User_Default[0], 0, 15)); });
      } else if (k == 0) {
        then_click(365, 257);  // Cancel
        then_check([&c] { EXPECT_TRUE(entry_is(1, " User default    ", true)) << c.what; });
        then_key(kEsc);
      } else {
        then_key(k);
      }
    }
    in_menu(kP);
    park_pointer();
    EXPECT_EQ(commands_of(since(at)), c.commands) << c.what;
  }
}

TEST_F(Menus, APrinterFailingInTheMiddleOfAChangeKeepsTheSettingAndThePanelGoing) {
  const std::string not_ready = panel::MSG_Result_Notready, unread = panel::MSG_Result_UnknownSet;
  struct Case {
    const char* what;
    const char* words;
    bool sent;
    std::string result;
    bool list_stays;
  } cases[] = {
      {"not ready", "not-ready on", false, not_ready, true},
      {"busy", "busy on", false, not_ready, true},
      {"garbled reply", "reply garbled", true, unread, false},
      {"short reply", "reply short", true, unread, false},
      {"no reply", "reply none", true, unread, false},
  };
  for (const Case& c : cases) {
    sim(c.words);
    if (std::string(c.words) == "not-ready on") panel::STATUS = 1;
    const size_t at = mark();
    then_keys({letter('q'), kDown, kEnter});
    then_check([&c] {
      EXPECT_TRUE(result_is(c.result, 4)) << c.what;
      if (c.list_stays) {
        EXPECT_TRUE(entry_is(1, " Draft ", true)) << c.what;
      }
    });
    if (c.list_stays) then_key(kEsc);
    in_menu(kP);
    const std::string t = since(at);
    EXPECT_EQ(commands_of(t).size(), c.sent ? 1u : 0u) << c.what;
    EXPECT_EQ(count(t, " tone 500 150\n"), 1) << c.what;
    EXPECT_EQ(panel::QUALITY, 0) << c.what;
    sim("reset");
    panel::STATUS = 0;
    ASSERT_EQ(panel::check_options(), 1);
  }
}

TEST_F(Menus, TheMouseChoosesScrollsAndClosesAList) {
  // A click on " Draft " chooses it.
  size_t at = mark();
  then_key(letter('q'));
  then_click(570, 164);
  in_menu(kP);
  park_pointer();
  EXPECT_EQ(commands_of(since(at)), std::vector<std::string>{"a5 00 07 40 e0 e7 01 05 00 01"});
  EXPECT_EQ(panel::QUALITY, 1);

  // The down well scrolls the paper list; a right click closes it without a choice.
  at = mark();
  then_key(letter('p'));
  then_click(570, 254);
  then_check([] { EXPECT_TRUE(entry_is(1, " A4             ", true)); });
  then_click(300, 400, 1);
  then_check([] { EXPECT_EQ(current_row(), 3) << "the menu is still open"; });
  // A click elsewhere in the settings column closes a list too.
  then_key(letter('b'));
  then_click(450, 260);
  then_check([] { EXPECT_EQ(current_row(), 2); });
  in_menu(kP);
  park_pointer();
  EXPECT_EQ(commands_of(since(at)).size(), 0u);

  // A click on a main button closes the list and the menu and makes the button current.
  then_key(letter('m'));
  then_click(300, 150);
  from_main(kP);
  park_pointer();
  EXPECT_EQ(panel::current_button(), 1);
  EXPECT_FALSE(panel::slot_full(2));
  EXPECT_FALSE(panel::slot_full(3));
}

TEST_F(Menus, HelpAndThePortDialogOpenFromAList) {
  copy_asset("panel/inkdesk.hlp", "inkdesk.hlp");
  then_keys({letter('q'), kDown, kF1});
  then_check([] { EXPECT_EQ(pixel(590, 380), 1); });
  then_key(kEsc);
  then_check([] {
    EXPECT_TRUE(text_at(70, 340, panel::onlinehelp_com[1][0], 15, 3));
    EXPECT_TRUE(entry_is(1, " Draft ", true));
  });
  then_key(letter('l'));
  then_key(kEsc);
  then_check([] {
    EXPECT_TRUE(spine_test::label_at(246, 105, panel::m_menu[0], 0, 7, false));
    EXPECT_TRUE(entry_is(1, " Draft ", true));
  });
  in_menu(kP, 2);
  EXPECT_EQ(panel::QUALITY, 0);
}

}  // namespace
