// Image records, scrolling and the sprite primitive.
#include <algorithm>
#include <vector>

#include "test_surface_fixture.h"

using displaytest::Screen;

namespace {

// A pattern where every pixel's colour depends on its position, so shifted copies show.
void paint_pattern() {
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) tk::_hputpixel(x, y, (x * 7 + y * 3 + (x / 5)) & 15);
}

std::vector<int> snapshot() {
  std::vector<int> v(640 * 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) v[y * 640 + x] = Screen::pixel(x, y);
  return v;
}

TEST(ImageSize, RecordSizes) {
  Screen s;
  ASSERT_EQ(s.start(), 0);
  EXPECT_EQ(tk::himagesize(0, 0, 639, 479), 155528);
  EXPECT_EQ(tk::himagesize(0, 0, 7, 0), 16);
  EXPECT_EQ(tk::himagesize(5, 5, -1, -1), 4 * 1 + 8);
  EXPECT_EQ(tk::himagesize(0, 0, 640, 479), -21);
  EXPECT_EQ(tk::hgraphresult(), -21);
  tk::_hmaxcolor = 3;
  EXPECT_EQ(tk::himagesize(0, 0, 7, 0), -21);
}

TEST(ImageRecord, LayoutPlaneThreeFirst) {
  Screen s;
  ASSERT_EQ(s.start(), 0);
  tk::hputpixel(11, 2, 8);  // plane 3 only
  tk::hputpixel(12, 2, 1);  // plane 0 only
  std::vector<uint8_t> img(size_t(tk::himagesize(10, 2, 19, 3)));
  ASSERT_EQ(tk::hgetimage(10, 2, 19, 3, img.data()), 0);
  EXPECT_EQ(img[0] | img[1] << 8, 10);  // w
  EXPECT_EQ(img[2] | img[3] << 8, 2);   // h
  EXPECT_EQ(img[4] | img[5] << 8, 2);   // s = 10 mod 8
  EXPECT_EQ(img[6] | img[7] << 8, 2);   // b: bytes 1 and 2 of the line
  const int hb = 2 * 2;
  EXPECT_EQ(img[8 + 0], 0x10);           // plane 3, row 0, byte 1: pixel 11
  EXPECT_EQ(img[8 + 3 * hb + 0], 0x08);  // plane 0, row 0, byte 1: pixel 12
  EXPECT_EQ(img[8 + 1 * hb + 0], 0x00);
}

TEST(ImageRecord, RoundTripAtEveryBitOffsetKeepsNeighbours) {
  Screen s;
  ASSERT_EQ(s.start(), 0);
  paint_pattern();
  auto source = snapshot();
  std::vector<uint8_t> screen(size_t(tk::himagesize(0, 0, 639, 479)));
  ASSERT_EQ(tk::hgetimage(0, 0, 639, 479, screen.data()), 0);
  std::vector<uint8_t> img(size_t(tk::himagesize(3, 7, 40, 30)));
  ASSERT_EQ(tk::hgetimage(3, 7, 40, 30, img.data()), 0);
  for (int x = 100; x < 116; ++x) {
    SCOPED_TRACE(x);
    ASSERT_EQ(tk::hputimage(0, 0, screen.data()), 0);
    ASSERT_EQ(tk::hputimage(x, 200, img.data()), 0);
    for (int y = 195; y < 230; ++y)
      for (int xx = x - 9; xx < x + 48; ++xx) {
        bool inside = xx >= x && xx < x + 38 && y >= 200 && y < 224;
        int want = inside ? source[(7 + y - 200) * 640 + 3 + xx - x] : source[y * 640 + xx];
        ASSERT_EQ(Screen::pixel(xx, y), want) << xx << "," << y;
      }
  }
  ASSERT_EQ(tk::hputimage(0, 0, screen.data()), 0);
  EXPECT_EQ(snapshot(), source);
}

TEST(ImageRecord, WideImagesAtEveryBitOffset) {
  Screen s;
  ASSERT_EQ(s.start(), 0);
  paint_pattern();
  auto source = snapshot();
  std::vector<uint8_t> img(size_t(tk::himagesize(5, 0, 626, 2)));
  ASSERT_EQ(tk::hgetimage(5, 0, 626, 2, img.data()), 0);  // 622 pixels, long rows
  for (int x = 0; x < 18; ++x) {
    SCOPED_TRACE(x);
    tk::hsolidbarpxy(0, 100, 639, 104, 0);
    ASSERT_EQ(tk::hputimage(x, 101, img.data()), 0);
    for (int y = 100; y < 105; ++y)
      for (int xx = 0; xx < 640; ++xx) {
        bool inside = xx >= x && xx < x + 622 && y >= 101 && y < 104;
        ASSERT_EQ(Screen::pixel(xx, y), inside ? source[(y - 101) * 640 + 5 + xx - x] : 0)
            << xx << "," << y;
      }
  }
}

TEST(ImageRecord, RefusedPutsAndCorruptRecordsDrawNothing) {
  Screen s;
  ASSERT_EQ(s.start(), 0);
  tk::hsolidbarpxy(0, 0, 99, 99, 6);
  std::vector<uint8_t> img(size_t(tk::himagesize(0, 0, 99, 99)));
  ASSERT_EQ(tk::hgetimage(0, 0, 99, 99, img.data()), 0);
  tk::hsolidbarpxy(0, 0, 639, 479, 0);
  EXPECT_EQ(tk::hputimage(541, 0, img.data()), -21);
  EXPECT_EQ(tk::hputimage(0, 381, img.data()), -21);
  EXPECT_EQ(tk::hputimage(540, 380, img.data()), 0);
  EXPECT_EQ(Screen::count(0, 0, 639, 479, 6), 100 * 100);

  tk::hsolidbarpxy(0, 0, 639, 479, 0);
  std::vector<uint8_t> bad = img;
  // Records that cannot be drawn are refused, not reported as put.
  bad[6] = 200;  // bytes per row that do not match the width
  EXPECT_EQ(tk::hputimage(0, 0, bad.data()), -21);
  EXPECT_EQ(tk::hgraphresult(), -21);
  bad = img;
  bad[4] = 9;  // bit offset out of range
  EXPECT_EQ(tk::hputimage(0, 0, bad.data()), -21);
  EXPECT_EQ(tk::hgraphresult(), -21);
  bad = img;
  bad[0] = bad[1] = 0;  // no width
  EXPECT_EQ(tk::hputimage(0, 0, bad.data()), -21);
  EXPECT_EQ(tk::hgraphresult(), -21);
  EXPECT_EQ(Screen::count(0, 0, 639, 479, 6), 0);
}

TEST(ImageRecord, DriverReadsOffScreenPartsAsZeroAndWritesOnlyTheScreen) {
  Screen s;
  ASSERT_EQ(s.start(), 0);
  tk::hsolidbarpxy(0, 0, 639, 479, 15);
  // What the mouse layer may hand the driver: a rectangle hanging over the edges.
  std::vector<uint8_t> rec(4 + 4 * 20 * 4);
  tk::_hgetimage(630, 470, 20, 20, rec.data());
  EXPECT_EQ(rec[0], 6);
  EXPECT_EQ(rec[2], 4);  // bytes 78-81 of the line
  EXPECT_EQ(rec[4 + 0], 0xFF);
  EXPECT_EQ(rec[4 + 1], 0xFF);
  EXPECT_EQ(rec[4 + 2], 0x00);       // past the line's end
  EXPECT_EQ(rec[4 + 4 * 10], 0x00);  // row 10 is line 480, below the screen
  std::fill(rec.begin() + 4, rec.end(), 0);
  tk::_hputimage(630, 470, 20, 20, rec.data());
  EXPECT_EQ(Screen::count(630, 470, 639, 479, 0), 100);
  EXPECT_EQ(Screen::pixel(629, 470), 15);
  for (int k = 0; k < 4; ++k)
    for (size_t i = 80 * 480; i < pc::kPlaneBytes; ++i) ASSERT_EQ(pc::vram_plane(k)[i], 0);
}

TEST(ImageScroll, HelpViewerScrollUpAndDown) {
  for (bool up : {true, false}) {
    SCOPED_TRACE(up ? "up" : "down");
    Screen s;
    ASSERT_EQ(s.start(), 0);
    paint_pattern();
    auto before = snapshot();
    tk::_CW->backcolor = 1;
    int r = up ? tk::hscrollpxy(30, 335, 598, 425, 15) : tk::hbackscrollpxy(30, 335, 598, 425, 15);
    ASSERT_EQ(r, 0);
    auto after = snapshot();
    for (int y = 330; y < 430; ++y)
      for (int x = 25; x < 604; ++x) {
        int want = before[y * 640 + x];
        if (x >= 30 && x <= 598 && y >= 335 && y <= 425) {
          if (up)
            want = y <= 410 ? before[(y + 15) * 640 + x] : 1;
          else
            want = y >= 350 ? before[(y - 15) * 640 + x] : 1;
        }
        ASSERT_EQ(after[y * 640 + x], want) << x << "," << y;
      }
  }
}

TEST(ImageScroll, AmountsOutsideTheHeightAndRefusals) {
  Screen s;
  ASSERT_EQ(s.start(), 0);
  tk::hsolidbarpxy(0, 0, 99, 99, 5);
  tk::_CW->backcolor = 2;
  EXPECT_EQ(tk::hscrollpxy(0, 0, 99, 99, 0), 0);  // nothing to move
  EXPECT_EQ(Screen::count(0, 0, 99, 99, 5), 10000);
  EXPECT_EQ(tk::hbackscrollpxy(0, 0, 99, 49, 500), 0);  // more than the height clears it
  EXPECT_EQ(Screen::count(0, 0, 99, 49, 2), 5000);
  EXPECT_EQ(Screen::count(0, 50, 99, 99, 5), 5000);
  EXPECT_EQ(tk::hscrollpxy(0, 0, 640, 10, 1), -21);
}

TEST(ImageSprite, StreamPackedShapeClippedToTheSpriteWindow) {
  Screen s;
  ASSERT_EQ(s.start(), 0);
  tk::hsolidbarpxy(0, 0, 639, 479, 7);
  // 3 x 3 sprite: mask 1 0 1 / 1 1 1 / 0 1 0, colours 1..9 in stream order.
  const uint8_t shape[5] = {0x12, 0x34, 0x56, 0x78, 0x90};
  const uint8_t mask[2] = {0xBD, 0x00};  // 101 111 010, rows back to back
  tk::_hputsprite(10, 10, 3, 3, shape, mask);
  const int want[3][3] = {{1, 7, 3}, {4, 5, 6}, {7, 8, 7}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Screen::pixel(10 + c, 10 + r), want[r][c]) << r << c;

  // Half outside the screen's left and bottom edges: only the inside pixels change.
  const uint8_t all[2] = {0xFF, 0x80};
  const uint8_t red[5] = {0x44, 0x44, 0x44, 0x44, 0x40};
  tk::_hputsprite(-1, 478, 3, 3, red, all);
  EXPECT_EQ(Screen::count(0, 470, 639, 479, 4), 4);
  EXPECT_EQ(Screen::pixel(0, 478), 4);
  EXPECT_EQ(Screen::pixel(1, 479), 4);

  // A smaller sprite window clips as well.
  tk::window_t win;
  ASSERT_EQ(tk::hsetwindowpxy(&win, 100, 100, 101, 101, 15, 0, nullptr), 0);
  tk::_sprwinp = &win;
  tk::_hputsprite(99, 99, 3, 3, red, all);
  EXPECT_EQ(Screen::count(98, 98, 103, 103, 4), 4);
  EXPECT_EQ(Screen::pixel(99, 99), 7);
  tk::_sprwinp = &tk::_fullscrwin;
}

}  // namespace
