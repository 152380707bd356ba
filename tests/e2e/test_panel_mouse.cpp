// The headless panel driven by the automation script's mouse commands.
#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"

namespace {

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

TEST(PanelMouse, ClickMakesAButtonCurrentWithoutOpeningItsMenu) {
  e2e::Disk disk;
  e2e::Run r = disk.run_panel("click 300 150\nsnap a.png\nkey Alt-X\n");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  e2e::Image a;
  ASSERT_TRUE(e2e::read_png(disk.root() / "a.png", &a));
  EXPECT_TRUE(e2e::button_current(a, 1));
  EXPECT_FALSE(e2e::button_current(a, 0));
  // No menu opened: the first settings row of Print Setup shows no current-row box.
  EXPECT_NE(a.at(443, 102), kWhite);
}

TEST(PanelMouse, ClickOnExitEndsTheProgram) {
  e2e::Disk disk;
  e2e::Run r = disk.run_panel("click 300 265\nwait 5000\n");
  EXPECT_EQ(r.status, 0) << r.stderr_text;
  EXPECT_NE(r.trace.find(" exit 0\n"), std::string::npos);
}

TEST(PanelMouse, PointerIsDrawnAtItsPositionAndLeavesNoTrace) {
  e2e::Disk disk;
  e2e::Run r = disk.run_panel(
      "snap before.png\n"
      "mouse 100 380\nsnap at.png\n"
      "mouse 500 60\nsnap after.png\n"
      "key Alt-X\n");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  e2e::Image before, at, after;
  ASSERT_TRUE(e2e::read_png(disk.root() / "before.png", &before));
  ASSERT_TRUE(e2e::read_png(disk.root() / "at.png", &at));
  ASSERT_TRUE(e2e::read_png(disk.root() / "after.png", &after));
  // The arrow's hot spot is its black tip; row 5 holds white pixels inside the outline.
  EXPECT_EQ(at.at(100, 380), kBlack);
  EXPECT_EQ(at.at(102, 385), kWhite);
  EXPECT_EQ(at.at(101, 381), kWhite);
  // Where the pointer was, the help box is back exactly as it was before.
  for (int y = 380; y < 400; ++y)
    for (int x = 100; x < 112; ++x) ASSERT_EQ(after.at(x, y), before.at(x, y)) << x << "," << y;
  EXPECT_EQ(after.at(500, 60), kBlack);
}

}  // namespace

namespace {

TEST(PanelMouse, WithoutADriverClicksDoNothingAndKeysStillWork) {
  e2e::Disk disk;
  e2e::Run r = disk.run_panel("click 300 150\nsnap a.png\nkey Tab\nkey Tab\nsnap b.png\nkey e\n",
                              "[mouse]\ndriver = no\n");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  e2e::Image a, b;
  ASSERT_TRUE(e2e::read_png(disk.root() / "a.png", &a));
  ASSERT_TRUE(e2e::read_png(disk.root() / "b.png", &b));
  EXPECT_TRUE(e2e::button_current(a, 0));
  EXPECT_FALSE(e2e::button_current(a, 1));
  EXPECT_TRUE(e2e::button_current(b, 2));
}

}  // namespace
