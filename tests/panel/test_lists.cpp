// The table of option rows: its lists against their commands and widths, and the rules that
// make a row depend on other settings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "panel/lists.h"
#include "panel/printer/commands.h"
#include "panel/printer/state.h"
#include "tests/support/fresh_link.h"

namespace {

using Lists = link_test::Fresh;

using namespace panel;

TEST_F(Lists, EveryRowsLabelsShareOneWidthAndEveryValueHasItsCommand) {
  for (int menu = 0; menu <= 2; ++menu) {
    for (int row = 0; row < 8; ++row) {
      const OptionRow* r = option_row(menu, row);
      if (!r) continue;
      EXPECT_LE(r->command_count, kMaxCommands);
      if (!r->list) {
        EXPECT_EQ(r->command_count, 1) << menu << "/" << row;
        continue;
      }
      const size_t width = std::strlen(r->list->labels[0]);
      for (int i = 0; i < r->list->count; ++i)
        EXPECT_EQ(std::strlen(r->list->labels[i]), width) << menu << "/" << row << " " << i;
      // printCode reaches every value of the Printer Settings and Print Setup lists.
      if (menu < 2) {
        EXPECT_EQ(r->command_count, r->list->count) << menu << "/" << row;
        for (int v = 0; v < r->list->count; ++v)
          EXPECT_EQ(command_number(menu, row, v), r->commands[v]);
      }
    }
  }
  for (const ValueList* l : {&common4_1, &common4_2, &common4_3})
    for (int i = 0; i < l->count; ++i) EXPECT_EQ(std::strlen(l->labels[i]), 11u);
  EXPECT_EQ(option_row(2, 2)->list, &bidi);
  EXPECT_EQ(option_row(0, 7), nullptr);
  EXPECT_EQ(option_row(3, 0), nullptr);
}

TEST_F(Lists, TopMarginLabelsFollowPaperAndOrientation) {
  struct Case {
    int16_t paper, orientation;
    const char* first;
  } cases[] = {
      {1, 1, " 0.13 inch "},                          // landscape A4
      {0, 1, " 0.25 inch "},  {8, 0, " 0.25 inch "},  // the landscape envelope
      {1, 0, " 0.00 inch "},  {5, 0, " 0.00 inch "},  {6, 0, " 0.75 inch "},  // a portrait envelope
      {12, 0, " 0.75 inch "}, {12, 1, " 0.25 inch "},
  };
  for (const Case& c : cases) {
    PAPER = c.paper, ORIENTATION = c.orientation;
    EXPECT_STREQ(value_label(row_list(0, 4), 0), c.first) << c.paper << "/" << c.orientation;
    EXPECT_EQ(row_list(0, 4), top_margin_list());
  }
}

TEST_F(Lists, InkSaverAndFontsDependOnCartridgeAndOrientation) {
  for (auto [ink, saver] :
       {std::pair{int16_t(1), &INKSAVER_MONO}, std::pair{int16_t(2), &INKSAVER_COLOR},
        std::pair{int16_t(0), &INKSAVER_COLOR}}) {
    INKCOLOR = ink;
    EXPECT_EQ(row_variable(0, 5), saver) << ink;
  }
  ORIENTATION = 0;
  EXPECT_EQ(row_items(1, 1), 8);
  ORIENTATION = 1;
  EXPECT_EQ(row_items(1, 1), 3);
  EXPECT_EQ(row_items(1, 6), 20);
  EXPECT_EQ(row_items(0, 3), 13);
  EXPECT_EQ(row_items(1, 5), 0);  // the lines are typed, not chosen
  EXPECT_EQ(row_variable(1, 5), &LINES);
  EXPECT_EQ(row_variable(0, 0), nullptr);
  EXPECT_EQ(value_label(&pcl7, 19), std::string("PC-864 (10V)   "));
  EXPECT_EQ(value_label(&pcl7, 20), nullptr);
  EXPECT_EQ(value_label(&pcl7, -1), nullptr);
  EXPECT_EQ(value_label(nullptr, 0), nullptr);
}

}  // namespace
