// The item lists on the started panel: every list's look and place, the arrow wells of the long
// lists over every position, a setting from each list on the channel and read back, the same
// without the channel, the defaults behind their confirmation, a printer failing in the middle
// of a change, and the mouse.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "panel/dialogs.h"
#include "panel/messages.h"
#include "panel/mouse_main.h"
#include "panel/panel.h"
#include "panel/printer/settings.h"
#include "panel/printer/state.h"
#include "panel/regions.h"
#include "tests/panel/test_menus_fixture.h"
#include "tests/support/trace_order.h"

namespace {

using namespace menus_test;
using spine_test::letter;

const uint16_t kP = letter('p'), kS = letter('s'), kC = letter('c');

// Every visible entry shows its value's label, the current one in the current look.
::testing::AssertionResult list_shows(const panel::ValueList* list, int count, int first,
                                      int current) {
  const int shown = count > 6 ? 6 : count;
  for (int e = 0; e < shown; ++e)
    if (auto r = entry_is(e, panel::value_label(list, first + e), first + e == current); !r)
      return r << " (entry " << e << ")";
  return ::testing::AssertionSuccess();
}

TEST_F(Menus, EveryListStandsBesideItsRowWithTheCurrentValueMarked) {
  struct Case {
    uint16_t menu, row;
    const char* golden;
    const panel::ValueList* list;
    int count, first, current;
  } cases[] = {
      {kP, letter('d'), "list_default", &panel::common0, 2, 0, 0},
      {kP, letter('q'), "list_quality", &panel::common1, 2, 0, 0},
      {kP, letter('b'), "list_bidirectional", &panel::common2, 2, 0, 1},
      {kP, letter('p'), "list_paper", &panel::common3, 13, 0, 0},
      {kP, letter('m'), "list_top_margin", &panel::common4, 6, 0, 1},
      {kP, letter('s'), "list_ink_saver", &panel::common5, 3, 0, 0},
      {kS, letter('t'), "list_transparency", &panel::pcl0, 2, 0, 1},
      {kS, letter('f'), "list_font", &panel::pcl2, 8, 0, 1},
      {kS, letter('o'), "list_orientation", &panel::pcl3, 2, 0, 0},
      {kS, letter('a'), "list_autowrap", &panel::pcl4, 2, 0, 1},
      {kS, letter('d'), "list_cr_definition", &panel::pcl5, 2, 0, 0},
      {kS, letter('s'), "list_symbol_set", &panel::pcl7, 20, 12, 17},
      {kC, letter('a'), "list_alignment", &panel::bidi, 5, 0, 0},
  };
  for (const Case& c : cases) {
    then_key(c.row);
    then_check([&c] {
      EXPECT_TRUE(golden::matches(pc::current(), c.golden));
      EXPECT_TRUE(list_shows(c.list, c.count, c.first, c.current)) << c.golden;
      EXPECT_TRUE(panel::slot_full(3));
    });
    in_menu(c.menu, 2);
    EXPECT_FALSE(panel::slot_full(3)) << c.golden;
  }
}

TEST_F(Menus, ListsTakeTheirPlacesFromTheRowAndTheirLength) {
  struct Case {
    uint16_t menu, row;
    int shown;
    int top, left, bottom;  // entry 0's top-left and the last entry's bottom
    int frame_bottom;
  } cases[] = {
      {kP, letter('q'), 2, 137, 539, 173, 180},  // beside its row
      {kP, letter('p'), 6, 135, 467, 243, 270},  // high in the column, with its wells
      {kP, letter('s'), 3, 205, 459, 259, 266},  // the ink saver stands low
      {kS, letter('d'), 2, 203, 515, 239, 246},  // from the row at y 188
  };
  for (const Case& c : cases) {
    then_key(c.row);
    then_check([&c] {
      const hbox::window_frame& first = panel::ssm[0];
      const int last = c.shown - 1;
      EXPECT_EQ(first.topy, c.top);
      EXPECT_EQ(first.topx, c.left);
      EXPECT_EQ(first.endx, 601);
      EXPECT_EQ(panel::ssm[last].endy, c.bottom);
      // The frame's outer edge, 7 pixels out, in black.
      EXPECT_EQ(pixel(c.left - 7, c.top - 7), 0);
      EXPECT_EQ(pixel(608, c.frame_bottom), 0);
      EXPECT_EQ(pixel(608, c.frame_bottom + 1), 7);
    });
    in_menu(c.menu, 2);
  }
}

// The long lists' arrow wells against a model, at every position while moving down to the last
// value (which only beeps) and back up to the first (which only beeps): a well's inside is grey
// but for its arrow, white while the list goes on that way, dark grey at that end.
::testing::AssertionResult wells_show(int boxwid, int num, int item) {
  const hbox::window_frame& last = panel::ssm[5];
  const int half = boxwid / 2, up = num == 0 ? 8 : 15, down = num == item - 1 ? 8 : 15;
  for (int y = last.endy + 3; y <= last.endy + 19; ++y) {
    for (int x = last.topx + 1; x < last.endx; ++x) {
      if (x >= last.topx + half - 1 && x <= last.topx + half + 1) continue;  // the wells' edges
      int want = 7;
      const int k_up = y - (last.endy + 5), k_down = y - (last.endy + 6);
      if (k_up >= 0 && k_up <= 10 && x >= last.topx + 30 - k_up && x < last.topx + 30 + k_up)
        want = up;
      const int dx = x - (last.topx + half + 20 + k_down);
      if (k_down >= 0 && k_down <= 10 && dx >= 0 && dx < 20 - 2 * k_down) want = down;
      if (pixel(x, y) != want)
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << pixel(x, y)
                                             << ", not " << want << " at value " << num;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(Menus, LongListsScrollSixAtATimeAndTheirArrowsShowTheEnds) {
  struct Case {
    uint16_t menu, row;
    const panel::ValueList* list;
    int16_t* variable;
  } cases[] = {
      {kP, letter('p'), &panel::common3, &panel::PAPER},
      {kS, letter('f'), &panel::pcl2, &panel::FONT},
      {kS, letter('s'), &panel::pcl7, &panel::CHARACTER},
  };
  for (const Case& c : cases) {
    *c.variable = 0;
    const int item = c.list->count, boxwid = 8 * int(std::strlen(c.list->labels[0])) + 6;
    then_key(c.row);
    // A model of the window onto the list: the current value, its entry, the first shown.
    auto num = std::make_shared<int>(0), cur = std::make_shared<int>(0);
    auto check = [&c, item, boxwid, num, cur] {
      EXPECT_TRUE(list_shows(c.list, item, *num - *cur, *num)) << *num;
      EXPECT_TRUE(wells_show(boxwid, *num, item));
    };
    then_check(check);
    for (int i = 0; i < item; ++i) {
      then_key(kDown);
      then([num, cur, item] {
        if (*num < item - 1) ++*num, *cur = *cur < 5 ? *cur + 1 : 5;
      });
      then_check(check);
    }
    for (int i = 0; i < item; ++i) {
      then_key(kUp);
      then([num, cur] {
        if (*num > 0) --*num, *cur = *cur > 0 ? *cur - 1 : 0;
      });
      then_check(check);
    }
    const size_t at = mark();
    in_menu(c.menu, 2);
    EXPECT_EQ(count(since(at), " tone 850 100\n"), 2) << "one beep at each end";
    EXPECT_EQ(*c.variable, 0) << "moving chooses nothing";
  }
}

// A press in a long list's button row: inside a well (its sunken edges left out) it is that
// well's button, whatever the width of the list's labels, and nowhere else is it one.
TEST_F(Menus, AClickInAnArrowWellCountsForTheArrowDrawnThere) {
  const uint16_t lists[3][2] = {{kP, letter('p')}, {kS, letter('f')}, {kS, letter('s')}};
  for (const auto& list : lists) {
    then_key(list[1]);
    then_check([] {
      const hbox::window_frame& last = panel::ssm[5];
      const int half = (last.endx - last.topx) / 2;
      tk::window_t* w = tk::_CW;
      for (int y = last.endy; y <= last.endy + 22; ++y) {
        for (int x = last.topx - 2; x <= last.endx + 2; ++x) {
          const bool rows = y > last.endy + 2 && y < last.endy + 20;
          const int want = !rows                                       ? -1
                           : x > last.topx && x < last.topx + half - 1 ? 31
                           : x > last.topx + half + 1 && x < last.endx ? 32
                                                                       : -1;
          tk::_moucurapx = int16_t(x + w->left);
          tk::_moucurapy = int16_t(y + w->top);
          const int got = panel::mouse_main(3, 5);
          if (want > 0)
            ASSERT_EQ(got, want) << "(" << x << ", " << y << ")";
          else
            ASSERT_FALSE(got == 31 || got == 32) << "(" << x << ", " << y << ") gave " << got;
        }
      }
    });
    in_menu(list[0], 2);
  }
}

TEST_F(Menus, ListsOpenOnTheValueInUseAsTheRowsRulesHaveIt) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    uint16_t menu, row;
    const panel::ValueList* list;
    int count, first, current;
  } cases[] = {
      {"the last paper", [] { panel::PAPER = 12; }, kP, letter('p'), &panel::common3, 13, 7, 12},
      {"landscape A4 margins", [] { panel::PAPER = 1, panel::ORIENTATION = 1; }, kP, letter('m'),
       &panel::common4_3, 6, 0, 1},
      {"portrait envelope margins", [] { panel::PAPER = 6, panel::ORIENTATION = 0; }, kP,
       letter('m'), &panel::common4_2, 6, 0, 1},
      {"the black ink saver", [] { panel::INKCOLOR = 1, panel::INKSAVER_MONO = 2; }, kP,
       letter('s'), &panel::common5, 3, 0, 2},
      {"the colour ink saver", [] { panel::INKCOLOR = 2, panel::INKSAVER_COLOR = 1; }, kP,
       letter('s'), &panel::common5, 3, 0, 1},
      {"landscape fonts", [] { panel::ORIENTATION = 1, panel::FONT = 5; }, kS, letter('f'),
       &panel::pcl2, 3, 0, 0},
  };
  for (const Case& c : cases) {
    c.setup();
    then_key(c.row);
    then_check([&c] {
      EXPECT_TRUE(list_shows(c.list, c.count, c.first, c.current)) << c.what;
      if (c.count == 3) {  // the frame ends 7 pixels under the entries: no wells
        EXPECT_EQ(pixel(608, panel::ssm[2].endy + 7), 0) << c.what;
        EXPECT_EQ(pixel(608, panel::ssm[2].endy + 8), 7) << c.what;
      }
    });
    in_menu(c.menu, 2);
  }
  EXPECT_EQ(panel::FONT, 0) << "a font landscape cannot turn becomes the first";
}

}  // namespace
