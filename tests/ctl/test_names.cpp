// The command-line names of the settings and their values, read from the panel's lists table.
#include <gtest/gtest.h>

#include "ctl/names.h"
#include "panel/lists.h"
#include "panel/printer/state.h"
#include "tests/support/fresh_link.h"

namespace {

using ctl::find_value;
using ctl::kAmbiguous;
using ctl::kNoValue;
using SettingNames = link_test::Fresh;

TEST_F(SettingNames, EveryNameStandsForARowOfThePanelsTable) {
  ASSERT_EQ(ctl::settings().size(), 12u);
  for (const ctl::Setting& s : ctl::settings()) {
    const panel::OptionRow* row = panel::option_row(s.menu, s.row);
    ASSERT_NE(row, nullptr) << s.name;
    EXPECT_NE(row->variable, nullptr) << s.name;  // every one has a value to read back
    EXPECT_EQ(ctl::takes_number(s), std::string(s.name) == "lines") << s.name;
    EXPECT_EQ(ctl::find_setting(s.name), &s);
  }
  EXPECT_EQ(ctl::find_setting(" Top-Margin "), ctl::find_setting("top-margin"));
  EXPECT_EQ(ctl::find_setting("margin"), nullptr);
  EXPECT_EQ(ctl::find_setting(""), nullptr);
  // Default Setting and the alignment patterns have rows with lists too.
  EXPECT_NE(panel::option_row(ctl::kDefaultsMenu, ctl::kDefaultsRow)->list, nullptr);
  EXPECT_NE(panel::option_row(ctl::kAlignMenu, ctl::kAlignRow)->list, nullptr);
}

TEST_F(SettingNames, ValuesAreTheLabelsInAnyCaseOrTheirFirstWords) {
  struct Case {
    const panel::ValueList* list;
    const char* value;
    int index;
  } cases[] = {
      {&panel::common1, "draft", 1},
      {&panel::common1, " LQ ", 0},
      {&panel::common3, "a4", 1},
      {&panel::common3, "Envel. 7 3/4", 6},  // runs of blanks are one
      {&panel::common3, "envel.   10", 9},   // a whole label wins over a longer one
      {&panel::common3, "envel. 10 land.", 8},
      {&panel::common3, "envel.", kAmbiguous},
      {&panel::common3, "envel. 1", kNoValue},  // words, not letters
      {&panel::common3, "Letterhead", kNoValue},
      {&panel::common3, "", kNoValue},
      {&panel::common5, "medium", 1},
      {&panel::common5, "MAXIMUM SAVINGS", 2},
      {&panel::pcl2, "courier 16.7cpi", 1},
      {&panel::pcl2, "lt gothic 24", 6},
      {&panel::pcl2, "courier", kAmbiguous},
      {&panel::pcl4, "on", 0},
      {&panel::pcl5, "cr=cr", 0},
      {&panel::pcl7, "pc-866", 1},
      {&panel::pcl7, "legal", 11},
      {&panel::bidi, "no. 3", 2},
      {&panel::common0, "factory", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(find_value(c.list, c.list->count, c.value), c.index) << c.value;
  // Only the values a row offers now count: three fonts in landscape.
  EXPECT_EQ(find_value(&panel::pcl2, 3, "lt gothic 6"), kNoValue);
  EXPECT_EQ(find_value(&panel::pcl2, 3, "courier 20"), 2);
  EXPECT_EQ(ctl::value_names(&panel::common1, 2), "LQ, Draft");
  EXPECT_EQ(ctl::value_name(" Envel.  7 3/4  "), "Envel. 7 3/4");
}

TEST_F(SettingNames, TheCurrentValueFollowsThePanelsRules) {
  const ctl::Setting* margin = ctl::find_setting("top-margin");
  const ctl::Setting* saver = ctl::find_setting("ink-saver");
  const ctl::Setting* font = ctl::find_setting("font");
  EXPECT_EQ(ctl::current_text(*margin), "0.33 inch");
  panel::ORIENTATION = 1;
  panel::PAPER = 1;  // landscape A4
  EXPECT_EQ(ctl::current_text(*margin), "0.46 inch");
  EXPECT_EQ(ctl::current(*font).count, 3);
  panel::INKSAVER_MONO = 2;
  panel::INKSAVER_COLOR = 1;
  panel::INKCOLOR = 1;
  EXPECT_EQ(ctl::current_text(*saver), "Maximum savings");
  panel::INKCOLOR = 2;
  EXPECT_EQ(ctl::current_text(*saver), "Medium savings");
  EXPECT_EQ(ctl::current_text(*ctl::find_setting("lines")), "60");
}

}  // namespace
