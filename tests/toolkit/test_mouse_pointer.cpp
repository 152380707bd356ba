#include <gtest/gtest.h>

#include <vector>

#include "tests/toolkit/test_mouse_support.h"
#include "toolkit/display/image.h"
#include "toolkit/display/surface.h"

namespace {

using mousetest::MouseTest;
using namespace tk;

const char* const kArrow[20] = {
    "KK..........", "KWK.........", "KWWK........", "KWWWK.......", "KWWWWK......",
    "KWWWWWK.....", "KWWWWWWK....", "KWWWWWWWK...", "KWWWWWWWWK..", "KWWWWWWWWWK.",
    "KWWWWWWKKKKK", "KWWWKWWK....", "KWWKKWWK....", "KWK.KKWWK...", "KK...KWWK...",
    "K.....KWWK..", "......KWWK..", ".......KWWK.", ".......KWWK.", "........KK..",
};

// Colour of a pixel straight from display memory.
int vga_pixel(int x, int y) {
  int c = 0;
  for (int k = 0; k < 4; ++k) c |= ((pc::vram_plane(k)[y * 80 + x / 8] >> (7 - x % 8)) & 1) << k;
  return c;
}
int herc_pixel(int x, int y) {
  return (pc::vram_mono()[(y % 4) * 0x2000 + (y / 4) * 80 + x / 8] >> (7 - x % 8)) & 1;
}

// How many pixels of the 12 x 20 area at (x, y) differ from the arrow drawn over `back`
// (white 15, black 0; Hercules white 1).
int arrow_mismatches(int x, int y, int back, bool herc = false) {
  int bad = 0;
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 12; ++c) {
      char p = kArrow[r][c];
      int want = p == '.' ? back : p == 'W' ? (herc ? 1 : 15) : 0;
      int got = herc ? herc_pixel(x + c, y + r) : vga_pixel(x + c, y + r);
      bad += got != want;
    }
  return bad;
}
// Pixels of the area that are not `back`.
int foreign(int x, int y, int w, int h, int back) {
  int n = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) n += vga_pixel(i, j) != back;
  return n;
}

class PointerTest : public MouseTest {
 protected:
  void SetUp() override {
    MouseTest::SetUp();
    hsolidbarpxy(0, 0, 639, 479, 1);
    ASSERT_EQ(start(), 0);
    mou_show();
    mou_moveto(100, 50);
  }
};

TEST_F(PointerTest, ArrowPixelsLandAtThePointer) {
  EXPECT_EQ(_mouisdisplayed, 1);
  EXPECT_EQ(arrow_mismatches(100, 50, 1), 0);
  move(200, 120);  // through the driver, as the handler is called
  EXPECT_EQ(_moucurapx, 200);
  EXPECT_EQ(_moucurapy, 120);
  EXPECT_EQ(arrow_mismatches(200, 120, 1), 0);
  EXPECT_EQ(foreign(100, 50, 12, 20, 1), 0);  // the old place got its background back
  mou_moveto(634, 470);                       // cut at the screen's edges
  EXPECT_EQ(foreign(0, 0, 634, 470, 1), 0);
  EXPECT_EQ(vga_pixel(634, 470), 0);
  EXPECT_EQ(vga_pixel(635, 471), 15);
}

TEST_F(PointerTest, BarOverThePointerHidesItAndShowsItOnTheNewBackground) {
  EXPECT_EQ(hsolidbarpxy(90, 40, 130, 90, 4), 0);
  // Shown again on top of the bar: had the bar met the sprite, its white would now be red.
  EXPECT_EQ(arrow_mismatches(100, 50, 4), 0);
  EXPECT_EQ(_mouinhidarea, 0);
  mou_moveto(300, 300);
  EXPECT_EQ(foreign(90, 40, 41, 51, 4), 0);  // what the sprite covered is the new red
}

TEST_F(PointerTest, SavingARegionUnderThePointerLeavesTheSpriteOut) {
  std::vector<uint8_t> image(size_t(himagesize(90, 40, 130, 90)));
  ASSERT_EQ(hgetimage(90, 40, 130, 90, image.data()), 0);
  EXPECT_EQ(arrow_mismatches(100, 50, 1), 0);  // back on the screen afterwards
  mou_moveto(600, 400);
  ASSERT_EQ(hputimage(300, 300, image.data()), 0);
  EXPECT_EQ(foreign(300, 300, 41, 51, 1), 0);
}

TEST_F(PointerTest, DrawingElsewhereLeavesThePointer) {
  EXPECT_EQ(hsolidbarpxy(112, 50, 200, 90, 2), 0);  // just right of the sprite
  EXPECT_EQ(arrow_mismatches(100, 50, 1), 0);
  EXPECT_EQ(_mouisdisplayed, 1);
  EXPECT_EQ(_moureentrancecnt, 0);
}

TEST_F(PointerTest, MovesDuringABracketKeepOffTheArea) {
  mou__entry(300, 200, 100, 100);
  move(350, 250);  // into the area: not drawn
  EXPECT_EQ(_mouinhidarea, 1);
  EXPECT_EQ(foreign(300, 200, 100, 100, 1), 0);
  EXPECT_EQ(foreign(100, 50, 12, 20, 1), 0);
  move(500, 400);  // out of it: drawn again
  EXPECT_EQ(arrow_mismatches(500, 400, 1), 0);
  move(295, 190);  // overlapping the area's corner from outside
  EXPECT_EQ(foreign(295, 190, 12, 20, 1), 0);
  mou__exit();
  EXPECT_EQ(arrow_mismatches(295, 190, 1), 0);
  mou__exit();  // unbalanced: counted, nothing else
  EXPECT_EQ(_moureentrancecnt, 1);
}

TEST_F(PointerTest, GotoxyPutsThePointerOnATextCell) {
  mou_gotoxy(40, 15, 0, 0);
  EXPECT_EQ(_moucurapx, 312);
  EXPECT_EQ(_moucurapy, 224);
  EXPECT_EQ(m.mouse().x(), 312);  // the driver follows
  EXPECT_EQ(m.mouse().y(), 224);
  mou_gotoxy(81, 1, 0, 0);  // off the window: nothing
  EXPECT_EQ(_moucurapx, 312);
}

TEST_F(PointerTest, PointerWindow) {
  ASSERT_EQ(mou_setwindowpxy(0, 0, -640, -480), 0);
  mouwin_t whole = _mouwin;
  ASSERT_EQ(mou_setwindowpxy(0, 0, 639, 479), 0);
  EXPECT_EQ(memcmp(&whole, &_mouwin, sizeof whole), 0);
  EXPECT_EQ(_mouwin.width, 640);

  ASSERT_EQ(mou_setwindowpxy(100, 50, -200, -100), 0);
  EXPECT_EQ(_mouwin.right, 299);
  EXPECT_EQ(_mouwin.bottom, 149);
  EXPECT_EQ(m.mouse().min_x(), 100);
  EXPECT_EQ(m.mouse().max_y(), 149);
  EXPECT_EQ(_moucurapx, 100);  // the hot spot at the window's corner
  move(0, 0);
  move(639, 479);
  EXPECT_EQ(_moucurapx, 299);  // the pointer never leaves the window
  EXPECT_EQ(_moucurapy, 149);

  const int refused[][4] = {{-1, 0, 10, 10}, {0, -1, 10, 10}, {640, 0, 700, 10}, {0, 480, 10, 500},
                            {0, 0, 0, 10},   {0, 0, 10, 0},   {10, 0, 5, 10},    {0, 20, 10, 19}};
  for (const auto& r : refused) EXPECT_EQ(mou_setwindowpxy(r[0], r[1], r[2], r[3]), -1);
  EXPECT_EQ(_mouwin.right, 299);  // untouched
}

TEST_F(PointerTest, CloseTakesTheSpriteOffTheScreen) {
  EXPECT_EQ(mou_close(), 0);
  EXPECT_EQ(foreign(100, 50, 12, 20, 1), 0);
  EXPECT_EQ(mou_close(), -1);
  mou_show();  // not running: nothing
  EXPECT_EQ(foreign(100, 50, 12, 20, 1), 0);
}

class HerculesPointerTest : public MouseTest {
 protected:
  HerculesPointerTest() : MouseTest("hercules") {}
};

TEST_F(HerculesPointerTest, FactorsScaleDriverUnits) {
  ASSERT_EQ(_hanmode, 1);
  ASSERT_EQ(start(), 0);
  EXPECT_EQ(_mouxfactor, 8);
  EXPECT_EQ(_mouyfactor, 8);
  EXPECT_EQ(m.mouse().max_x(), 639 * 8);
  EXPECT_EQ(m.mouse().max_y(), 399 * 8);
  EXPECT_EQ(m.mouse().mickeys_x(), 1);
  mou_show();
  move(320, 200);
  EXPECT_EQ(_moucurapx, 320);
  EXPECT_EQ(_moucurapy, 200);
  EXPECT_EQ(arrow_mismatches(320, 200, 0, true), 0);
  mou_moveto(17, 33);
  EXPECT_EQ(m.mouse().x(), 17 * 8);
  EXPECT_EQ(m.mouse().y(), 33 * 8);
}

class EgaPointerTest : public MouseTest {
 protected:
  EgaPointerTest() : MouseTest("ega") {}
};

TEST_F(EgaPointerTest, AnyDrawingHidesThePointer) {
  ASSERT_EQ(_isega, 1);
  ASSERT_EQ(start(), 0);
  mou_show();
  mou_moveto(100, 50);
  mou__entry(400, 300, 10, 10);  // far from the pointer, but the registers cannot be saved
  EXPECT_EQ(_mouinhidarea, 1);
  EXPECT_EQ(_mouisdisplayed, 0);
  mou__exit();
  EXPECT_EQ(_mouisdisplayed, 1);
}

}  // namespace
