// The menus' typed fields: the lines per page held to its range, and the sample file name, by
// what reaches the printer and what the result line says; both with good, bad and no input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/panel.h"
#include "panel/printer/state.h"
#include "tests/panel/test_menus_fixture.h"
#include "tests/support/trace_order.h"

namespace {

using namespace menus_test;
using spine_test::letter;

constexpr uint16_t kDel = 0x5300, kBackspace = 0x0E08;

std::vector<uint16_t> operator+(std::vector<uint16_t> keys, uint16_t k) {
  keys.push_back(k);
  return keys;
}

std::vector<uint16_t> typed(const std::string& text) {
  std::vector<uint16_t> keys;
  for (char c : text) keys.push_back(letter(c));
  return keys;
}

// What the user types into the lines field: keys, and whether the result line shows the range
// refusal before the next key.
struct Input {
  std::vector<uint16_t> keys;
  bool refused = false;
};

TEST_F(Menus, LinesPerPageTakesANumberInItsRangeAndReadsItBack) {
  const std::string ok = panel::MSG_Result_SetOK, clear = panel::MSG_Result_Clear,
                    not_ready = panel::MSG_Result_Notready, unread = panel::MSG_Result_UnknownSet;
  struct Case {
    const char* what;
    const char* sim_words;  // the printer in the middle of the change
    std::vector<Input> inputs;
    std::vector<std::string> commands;
    int16_t lines;
    std::string result;
    int colour;
  } cases[] = {
      {"a good value",
       "",
       {{typed("77") + kEnter}},
       {"a5 00 08 40 e0 e7 01 05 07 00 4d"},
       77,
       ok,
       0},
      {"the top of the range",
       "",
       {{typed("128") + kEnter}},
       {"a5 00 08 40 e0 e7 01 05 07 00 80"},
       128,
       ok,
       0},
      {"the bottom", "", {{typed("5") + kEnter}}, {"a5 00 08 40 e0 e7 01 05 07 00 05"}, 5, ok, 0},
      {"the value in use", "", {{typed("60") + kEnter}}, {}, 60, clear, 0},
      {"Esc", "", {{typed("12") + kEsc}}, {}, 60, clear, 0},
      {"too few, too many, then Esc",
       "",
       {{typed("4") + kEnter, true}, {typed("200") + kEnter, true}, {{kEsc}}},
       {},
       60,
       clear,
       0},
      {"an empty field", "", {{{kDel, kDel, kEnter}, true}, {{kEsc}}}, {}, 60, clear, 0},
      {"letters",
       "",
       {{typed("ab") + kEnter, true},
        {typed("9") + kBackspace + kEnter, true},
        {typed("64") + kEnter}},
       {"a5 00 08 40 e0 e7 01 05 07 00 40"},
       64,
       ok,
       0},
      {"a printer that is not ready",
       "not-ready on",
       {{typed("77") + kEnter}},
       {},
       60,
       not_ready,
       4},
      {"a garbled read-back",
       "reply garbled",
       {{typed("77") + kEnter}},
       {"a5 00 08 40 e0 e7 01 05 07 00 4d"},
       60,
       unread,
       4},
      {"no read-back",
       "reply none",
       {{typed("77") + kEnter}},
       {"a5 00 08 40 e0 e7 01 05 07 00 4d"},
       60,
       unread,
       4},
  };
  for (const Case& c : cases) {
    if (*c.sim_words) sim(c.sim_words);
    if (std::string(c.sim_words) == "not-ready on") panel::STATUS = 1;
    const size_t at = mark();
    then_key(letter('i'));
    for (const Input& in : c.inputs) {
      for (uint16_t k : in.keys) then_key(k);
      if (in.refused)
        then_check([&c] { EXPECT_TRUE(result_is(panel::MSG_Result_LinesRange, 4)) << c.what; });
    }
    then_check([&c] { EXPECT_TRUE(result_is(c.result, c.colour)) << c.what; });
    in_menu(letter('s'));
    const std::string t = since(at);
    EXPECT_EQ(commands_of(t), c.commands) << c.what;
    EXPECT_EQ(panel::LINES, c.lines) << c.what;
    if (c.colour == 0 && !c.commands.empty()) {
      EXPECT_TRUE(trace_order::in_order(
          t, {c.commands[0], " bidi1 write a5 00 04 50 e0 e7 ee\n", " bidi1 read a5 00 17 "}));
    }
    sim("reset");  // the printer as it powers on, lines 60
    panel::STATUS = 0;
    panel::LINES = 60;
  }
}

TEST_F(Menus, TheLinesFieldOpensOverItsRowWithTheNumberInUse) {
  panel::LINES = 66;
  then_key(letter('i'));
  then_check([] {
    EXPECT_TRUE(text_at(562, 227, "6", 15, 9));  // the first cell holds the cursor
    EXPECT_TRUE(golden::matches(pc::current(), "field_lines"));
  });
  then_key(kEsc);
  in_menu(letter('s'));
  EXPECT_EQ(panel::LINES, 66);
}

TEST_F(Menus, ARefusedNumberIsEditedAgainInTheFieldsOwnColours) {
  // The refusal is printed in the result line's colours; the field must not take them over. The
  // field's cells start at x 554; the one under the cursor is left out.
  const struct {
    const char* what;
    std::vector<uint16_t> keys;
    const char* field;
  } cases[] = {
      {"4", typed("4") + kEnter, "4  "},      {"200", typed("200") + kEnter, "200"},
      {"0", typed("0") + kEnter, "0  "},      {"129", typed("129") + kEnter, "129"},
      {"empty", {kDel, kDel, kEnter}, "   "},
  };
  for (const auto& c : cases) {
    then_key(letter('i'));
    for (uint16_t k : c.keys) then_key(k);
    then_check([&c] {
      EXPECT_TRUE(result_is(panel::MSG_Result_LinesRange, 4)) << c.what;
      EXPECT_TRUE(text_at(562, 227, c.field + 1, 15, 9)) << c.what;
    });
    then_key(letter('7'));  // and what is typed next
    then_check([&c] {
      EXPECT_TRUE(text_at(554, 227, "7", 15, 9)) << c.what;
      EXPECT_TRUE(text_at(570, 227, " ", 15, 9)) << c.what;
    });
    then_key(kEsc);
    in_menu(letter('s'));
    EXPECT_EQ(panel::LINES, 60) << c.what;
  }
}

TEST_F(Menus, TheSampleFileNameStartsAsSampleTxtAndEnterPrintsIt) {
  keep_printouts();
  copy_asset("panel/SAMPLE.TXT", "SAMPLE.TXT");
  const std::string sample =
      read_host_file(std::string(INK_SOURCE_DIR) + "/assets/panel/SAMPLE.TXT");
  then_key(letter('p'));
  then_check([] {
    // The first cell holds the cursor.
    EXPECT_TRUE(text_at(516, 139, "AMPLE.TXT  ", 15, 1));
    EXPECT_TRUE(golden::matches(pc::current(), "field_sample_name"));
  });
  then_key(kEnter);
  then_wait_for([this, &sample] { return printed().size() == sample.size() + 2; });
  in_menu(kAltP);
  EXPECT_EQ(printed(), sample + "\r\f");
}

TEST_F(Menus, ASampleFileNameThatNamesNoFileBesideTheProgramPrintsNothing) {
  keep_printouts();
  copy_asset("panel/SAMPLE.TXT", "SAMPLE.TXT");
  std::filesystem::create_directories(screen_.dir() + "/QX2740/SUB");
  write_data("SUB/X.TXT", "x");
  const std::string not_found = panel::MSG_Result_Filenot;
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;
    std::string result;
    int colour;
  } cases[] = {
      {"missing", typed("NOPE.TXT") + kEnter, not_found, 4},
      {"in a folder", typed("SUB\\X.TXT") + kEnter, not_found, 4},
      {"up a folder", typed("..\\AUTOEXEC.BAT") + kEnter, not_found, 4},
      {"on a drive", typed("C:SAMPLE.TXT") + kEnter, not_found, 4},
      // The field keeps 12 characters, "ABCDEFGHIJKL", which DOS cuts to ABCDEFGH.
      {"longer than the field", typed("ABCDEFGHIJKLMNOPQRST") + kEnter, not_found, 4},
      {"blanks only", typed("   ") + kEnter, not_found, 4},
      {"Esc", typed("NOPE.TXT") + kEsc, panel::MSG_Result_Clear, 0},
  };
  for (const Case& c : cases) {
    then_key(letter('p'));
    for (uint16_t k : c.keys) then_key(k);
    then_check([&c] { EXPECT_TRUE(result_is(c.result, c.colour)) << c.what; });
    in_menu(kAltP);
    EXPECT_EQ(printed(), "") << c.what;
  }
}

TEST_F(Menus, TheTypedNameStaysForTheNextRunUntilTheMenuCloses) {
  keep_printouts();
  then_keys({letter('p'), letter('N'), letter('O'), kEnter});
  then_key(letter('p'));
  then_check([] { EXPECT_TRUE(text_at(516, 139, "O", 15, 1)); });  // "NO", cursor on the "N"
  then_key(kEsc);
  in_menu(kAltP);
  then_key(letter('p'));
  then_check([] { EXPECT_TRUE(text_at(516, 139, "AMPLE.TXT  ", 15, 1)); });
  then_key(kEsc);
  in_menu(kAltP);
}

TEST_F(Menus, NoSamplePrintoutWhileThePrinterIsNotReady) {
  keep_printouts();
  copy_asset("panel/SAMPLE.TXT", "SAMPLE.TXT");
  sim("not-ready on");
  panel::STATUS = 1;
  then_keys({letter('p'), kEnter});
  then_check([] { EXPECT_TRUE(result_is(panel::MSG_Result_Notready, 4)); });
  in_menu(kAltP);
  EXPECT_EQ(printed(), "");
}

}  // namespace
