// The main window as drawn at start-up: boxes, buttons, gauge, texts, help lines, the golden.
#include <gtest/gtest.h>

#include <string>

#include "panel/mainwin.h"
#include "panel/messages.h"
#include "panel/panel.h"
#include "tests/panel/test_spine_fixture.h"
#include "tests/support/golden.h"
#include "toolkit/input/mouse.h"

namespace {

using golden::pixel;
using golden::text_at;
using spine_test::label_at;
using MainWindow = spine_test::Started;

struct Spot {
  int x, y, colour;
};

void expect_spots(std::initializer_list<Spot> spots) {
  for (const Spot& s : spots)
    EXPECT_EQ(pixel(s.x, s.y), s.colour) << "at (" << s.x << ", " << s.y << ")";
}

std::string spaces(int n) {
  return std::string(size_t(n), ' ');
}

TEST_F(MainWindow, ButtonAndRowRectanglesFollowTheLayout) {
  const int tops[] = {100, 137, 174, 251};
  for (int i = 0; i < 4; ++i) {
    const hbox::window_frame& b = panel::mmenu[i];
    EXPECT_EQ(b.startx, 0);
    EXPECT_EQ(b.starty, i);
    EXPECT_EQ(b.topx, 243);
    EXPECT_EQ(b.topy, tops[i]);
    EXPECT_EQ(b.endx, 401);
    EXPECT_EQ(b.endy, tops[i] + 28);
  }
  for (int i = 0; i < 8; ++i) {
    const hbox::window_frame& r = panel::smenu[i];
    EXPECT_EQ(r.starty, i);
    EXPECT_EQ(r.topx, 441);
    EXPECT_EQ(r.topy, 100 + 22 * i);
    EXPECT_EQ(r.endx, 615);
    EXPECT_EQ(r.endy, 122 + 22 * i);
  }
}

TEST_F(MainWindow, BoxesHaveTheirEdgesAndColours) {
  expect_spots({// window: raised, then the sunken work area
                {0, 0, 15},
                {0, 478, 15},
                {0, 479, 0},
                {639, 0, 0},
                {639, 479, 0},
                {5, 460, 7},
                {10, 40, 0},
                {628, 40, 0},
                {629, 40, 15},
                {10, 449, 15},
                {629, 449, 15},
                // status and ink groups
                {25, 100, 0},
                {200, 100, 15},
                {200, 170, 15},
                {100, 150, 7},
                {25, 206, 0},
                {200, 276, 15},
                {185, 240, 7},
                // port button: raised, sunken inside
                {525, 300, 15},
                {614, 300, 0},
                {614, 321, 0},
                {526, 301, 7},
                {527, 302, 0},
                {612, 302, 15},
                {612, 319, 15},
                // help box and settings column
                {25, 329, 0},
                {614, 329, 11},
                {614, 429, 11},
                {26, 428, 3},
                {26, 410, 3},
                {441, 100, 0},
                {615, 100, 15},
                {615, 276, 15},
                {441, 276, 15},
                {442, 270, 7}});
}

TEST_F(MainWindow, GaugeFrameHasABlackLeftEdgeAndEightRisingTicks) {
  // The frame's own left edge is redrawn black down to 259, over the grey the frame drew.
  for (int y = 225; y <= 259; ++y) EXPECT_EQ(pixel(25, y), 0) << y;
  expect_spots({{26, 225, 8},
                {172, 225, 8},
                {172, 257, 8},
                {172, 258, 8},
                {100, 258, 8},
                {100, 240, 5},  // the status display's bars: a full colour cartridge
                {173, 240, 7}});
  for (int i = 0; i < 8; ++i) {
    const int x = 30 + 20 * i;
    for (int y = 223 - i; y <= 224; ++y) EXPECT_EQ(pixel(x, y), 8) << "tick " << i << " y " << y;
    EXPECT_EQ(pixel(x, 222 - i), 7) << "above tick " << i;
    EXPECT_EQ(pixel(x + 1, 224), 7) << "beside tick " << i;
  }
}

TEST_F(MainWindow, TextsStandWhereTheLayoutPutsThem) {
  EXPECT_TRUE(text_at(10, 5, panel::MSG_Title, 3, -1, 2));  // double height, over its shadow
  EXPECT_EQ(pixel(11 + 8 * 0 + 7, 6 + 31), 7);
  EXPECT_TRUE(text_at(25, 80, "STATUS", 8, 7));
  EXPECT_TRUE(text_at(25, 186, "INK LEVEL", 8, 7));
  EXPECT_TRUE(text_at(28, 260, "Low              Full", 8, 7));
  EXPECT_TRUE(text_at(253, 80, "OPTIONS", 8, 7));
  EXPECT_TRUE(text_at(451, 80, "SETTINGS", 8, 7));
  EXPECT_TRUE(text_at(474, 5, "F1", 4, 7));
  EXPECT_TRUE(text_at(490, 5, "=Help", 0, 7));
  EXPECT_TRUE(text_at(474, 20, "F2", 4, 7));
  EXPECT_TRUE(text_at(490, 20, "=Current Settings", 0, 7));
  EXPECT_TRUE(text_at(541, 459, "Version 1.0", 8, 7));
  EXPECT_TRUE(label_at(537, 303, "~LPT = 1", 8, 7, true));
}

TEST_F(MainWindow, FirstButtonIsCurrentAndTheOthersIdle) {
  // Current: sunken, black label with the red hot letter.
  expect_spots({{243, 100, 0},
                {399, 100, 0},
                {400, 100, 15},
                {243, 125, 15},
                {400, 125, 15},
                {401, 110, 7},
                {300, 126, 7}});
  EXPECT_TRUE(label_at(246, 105, panel::m_menu[0], 0, 7, true));
  for (int i = 1; i < 4; ++i) {
    const int top = panel::mmenu[i].topy;
    expect_spots({{243, top, 15},
                  {399, top, 15},
                  {400, top, 0},
                  {243, top + 25, 0},
                  {401, top + 10, 7},
                  {300, top + 26, 7}});
    EXPECT_TRUE(label_at(246, top + 5, panel::m_menu[i], 8, 7, true)) << i;
  }
}

TEST_F(MainWindow, SettingsColumnListsTheFirstMenuAndTheHelpBoxItsHelp) {
  const char* rows[] = {" Default Setting    ", " Print Quality      ", " Bidirectional print",
                        " Paper Size         ", " Set Top Margin     ", " Ink Saver          ",
                        " Print Self-Test    "};
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(text_at(444, 103 + 22 * i, rows[i], 8, 7)) << i;
  EXPECT_TRUE(text_at(70, 340, "Select this option to change printer settings.", 1, 3));
  EXPECT_TRUE(text_at(70, 356, spaces(56), 1, 3));
}

TEST_F(MainWindow, LogoAndPointerAreInPlace) {
  int mark = 0;
  for (int y = 285; y <= 328; ++y)
    for (int x = 22; x < 198; ++x) mark += pixel(x, y) != 7;
  EXPECT_GT(mark, 500);
  EXPECT_EQ(tk::_moucurapx, 312);
  EXPECT_EQ(tk::_moucurapy, 224);
}

TEST_F(MainWindow, WholeWindowMatchesItsGolden) {
  EXPECT_TRUE(golden::matches(m(), "mainwin"));
}

TEST_F(MainWindow, RowHelpShowsFourOrTwoLinesInWhite) {
  panel::Online2(0, 1);
  EXPECT_TRUE(text_at(70, 340, "Sets Letter Quality or Draft printing. Letter Quality", 15, 3));
  EXPECT_TRUE(text_at(70, 388, "mode.", 15, 3));
  panel::Online2(2, 1);
  EXPECT_TRUE(text_at(70, 356, "option to reset the ink counter.", 15, 3));
  EXPECT_TRUE(text_at(70, 372, spaces(57), 15, 3));  // the bar was cleared
  for (auto [menu, item] : {std::pair{3, 0}, std::pair{0, 7}, std::pair{4, -1}}) {
    panel::Online2(menu, item);
    for (int y = 331; y <= 405; ++y)
      for (int x = 27; x <= 612; x += 5) ASSERT_EQ(pixel(x, y), 3) << menu << "," << item;
  }
}

TEST_F(MainWindow, WaitBoxComesAndGoesLeavingTheScreenAsItWas) {
  std::vector<int> before;
  for (int y = 350; y <= 375; ++y)
    for (int x = 250; x <= 390; ++x) before.push_back(pixel(x, y));
  panel::wait_msg();
  EXPECT_EQ(panel::MSG_EVN, 1);
  expect_spots({{250, 360, 7},
                {300, 350, 7},
                {390, 350, 0},
                {300, 351, 15},
                {253, 353, 0},
                {387, 372, 9},
                {300, 371, 1}});
  EXPECT_TRUE(text_at(270, 355, "Please..wait", 15, 1));
  panel::wait_msg();
  EXPECT_EQ(panel::MSG_EVN, 0);
  size_t i = 0;
  for (int y = 350; y <= 375; ++y)
    for (int x = 250; x <= 390; ++x) ASSERT_EQ(pixel(x, y), before[i++]) << x << "," << y;
}

}  // namespace
