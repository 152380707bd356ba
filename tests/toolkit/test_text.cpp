// Text layout, output modes, magnification and formatted output.
#include <string>

#include "test_surface_fixture.h"
#include "toolkit/display/attr.h"

using displaytest::Screen;

namespace {

// True when the 8 x 16 cell at (x, y) shows glyph c opaquely in fore on back.
bool shows(int x, int y, char c, int fore = 15, int back = 0) {
  const uint8_t* g = tk::_ENGMD1_font + 16 * uint8_t(c);
  for (int r = 0; r < 16; ++r)
    for (int i = 0; i < 8; ++i)
      if (Screen::pixel(x + i, y + r) != ((g[r] & (0x80 >> i)) ? fore : back)) return false;
  return true;
}

class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(s.start(), 0);
    tk::hsolidbarpxy(0, 0, 639, 479, 1);  // so that opaque cells show
  }
  Screen s;
};

TEST_F(Text, TabLineFeedCarriageReturnAndIgnoredBytes) {
  tk::hputspxy(0, 0, "A\tB");
  EXPECT_TRUE(shows(0, 0, 'A'));
  EXPECT_TRUE(shows(64, 0, 'B'));
  tk::hputspxy(0, 32, "A\nB");
  EXPECT_TRUE(shows(0, 48, 'B'));
  tk::hputspxy(100, 80, "A\rB");  // CR returns to the window's left edge
  EXPECT_TRUE(shows(100, 80, 'A'));
  EXPECT_TRUE(shows(0, 80, 'B'));
  tk::hputspxy(0, 120,
               "A\a\x7f"
               "B");
  EXPECT_TRUE(shows(0, 120, 'A'));
  EXPECT_TRUE(shows(8, 120, 'B'));
  tk::hputspxy(600, 160,
               "\t"
               "C");  // a tab past the right edge is a line feed
  EXPECT_TRUE(shows(0, 176, 'C'));
  tk::hputsnpxy(0, 200, 3, "XYZW");
  EXPECT_TRUE(shows(16, 200, 'Z'));
  EXPECT_EQ(Screen::count(24, 200, 31, 215, 1), 128);
}

TEST_F(Text, WrappingAndPullBackIntoTheWindow) {
  tk::hputspxy(624, 0, "ABC");  // C wraps to the next line's left edge
  EXPECT_TRUE(shows(624, 0, 'A'));
  EXPECT_TRUE(shows(632, 0, 'B'));
  EXPECT_TRUE(shows(0, 16, 'C'));
  tk::hputspxy(700, 100, "D");  // start beyond the width: last cell of the line
  EXPECT_TRUE(shows(632, 100, 'D'));
  tk::hputspxy(0, 999, "E");  // start below the height: last line
  EXPECT_TRUE(shows(0, 464, 'E'));
  tk::hputspxy(0, 464, "F\nG\nH");  // further lines overwrite the last one
  EXPECT_TRUE(shows(0, 464, 'H'));

  // In a smaller window the edges are the window's; its bottom line stays the last one.
  tk::window_t w;
  ASSERT_EQ(tk::hsetwindowpxy(&w, 100, 100, -24, -32, 14, 4, &tk::_defwin), 0);
  tk::_CW = &w;
  tk::hputspxy(0, 0, "abcdefgh");
  tk::_CW = &tk::_defwin;
  EXPECT_TRUE(shows(100, 100, 'a', 14, 4));
  EXPECT_TRUE(shows(116, 100, 'c', 14, 4));
  // Three cells a line, two lines: d e f wrap to the last line, then g h overwrite d e there.
  EXPECT_TRUE(shows(100, 116, 'g', 14, 4));
  EXPECT_TRUE(shows(108, 116, 'h', 14, 4));
  EXPECT_TRUE(shows(116, 116, 'f', 14, 4));
  EXPECT_EQ(Screen::count(124, 100, 131, 131, 1), 8 * 32);
}

TEST_F(Text, AbsoluteCoordinatesTakeTheScreenAsLayout) {
  tk::window_t w;
  ASSERT_EQ(tk::hsetwindowpxy(&w, 200, 200, 299, 299, 15, 0, &tk::_defwin), 0);
  tk::_CW = &w;
  tk::hputspxy(-10, 5, "Q");  // x absolute, y relative to the window
  tk::_CW = &tk::_defwin;
  EXPECT_TRUE(shows(10, 205, 'Q'));
}

TEST_F(Text, DoubleByteCodesWithoutAFontDrawNothingButAdvance) {
  tk::hputspxy(0, 0,
               "A\xb0\xa1"
               "B");
  EXPECT_TRUE(shows(0, 0, 'A'));
  EXPECT_EQ(Screen::count(8, 0, 23, 15, 1), 256);
  EXPECT_TRUE(shows(24, 0, 'B'));
  tk::hputspxy(0, 20, "C\xb0");  // a lead byte at the end consumes nothing more
  EXPECT_TRUE(shows(0, 20, 'C'));
  EXPECT_EQ(Screen::count(8, 20, 23, 35, 1), 256);
  EXPECT_EQ(tk::_hputch16x16(0x88, 0x61, 0, 0), -1);
}

TEST_F(Text, OutputModesAndMagnification) {
  tk::_CW->forecolor = 14;
  tk::hsetoutputmode(&tk::_putORfont16);
  tk::hputspxy(3, 0, "M");  // transparent at an unaligned x
  EXPECT_TRUE(shows(3, 0, 'M', 14, 1));

  tk::hsetoutputmode(&tk::_putORfontx16);
  tk::hsetenlarge(1, 2);
  EXPECT_EQ(tk::_CW->charspace, 8);
  EXPECT_EQ(tk::_CW->linespace, 32);
  tk::hputspxy(0, 40, "I\nI");
  const uint8_t* g = tk::_ENGMD1_font + 16 * 'I';
  for (int r = 0; r < 32; ++r)
    for (int i = 0; i < 8; ++i) {
      int want = (g[r / 2] & (0x80 >> i)) ? 14 : 1;
      ASSERT_EQ(Screen::pixel(i, 40 + r), want) << i << "," << r;
      ASSERT_EQ(Screen::pixel(i, 72 + r), want) << i << "," << r;  // next line 32 lower
    }
  tk::hsetenlarge(3, 0);
  EXPECT_EQ(tk::_CW->charspace, 24);
  EXPECT_EQ(tk::_CW->linespace, 32);
  EXPECT_EQ(tk::_ymag, 2);
  tk::hsetenlarge(1, 1);
  tk::hsetoutputmode(&tk::_putfont16);
  EXPECT_EQ(tk::_CW->eputfont, &tk::_hputfont8x16);
  EXPECT_EQ(tk::_CW->linespace, 16);

  tk::hsetenlarge(100000, 100000);  // huge factors stay within the screen's reach
  EXPECT_GT(tk::_CW->charspace, 0);
  EXPECT_GT(tk::_CW->linespace, 0);
  tk::hsetoutputmode(&tk::_putORfontx16);
  tk::hputspxy(0, 0, "W");
  tk::hsetenlarge(1, 1);
  tk::hsetoutputmode(&tk::_putfont16);
  for (int k = 0; k < 4; ++k)
    for (size_t i = 80 * 480; i < pc::kPlaneBytes; ++i) ASSERT_EQ(pc::vram_plane(k)[i], 0);
}

TEST_F(Text, AttributeCopyPathAndJustification) {
  auto invert = [](uint8_t* g) {
    for (int r = 0; r < 16; ++r) g[r] = uint8_t(~g[r]);
  };
  tk::_CW->isnormattr = false;
  tk::_CW->engattr.reverse = invert;
  tk::hputspxy(0, 0, "R");
  EXPECT_TRUE(shows(0, 0, 'R', 0, 15));
  tk::hnormattr();
  EXPECT_TRUE(tk::_CW->isnormattr);
  EXPECT_EQ(tk::_CW->engattr.reverse, nullptr);

  tk::_CW->textjustify = 1;
  tk::hputspxy(320, 100, "ABCD");  // centred: starts 16 pixels left of x
  tk::_CW->textjustify = 2;
  tk::hputspxy(320, 140, "AB");  // ends left of x: starts at 320 - 17
  tk::_CW->textjustify = 0;
  EXPECT_TRUE(shows(304, 100, 'A'));
  EXPECT_TRUE(shows(303, 140, 'A'));
}

TEST_F(Text, FormattedOutputAndNoCrashBeforeStartUp) {
  EXPECT_EQ(tk::hprintfpxy(0, 0, "%d", 42), 2);
  EXPECT_TRUE(shows(0, 0, '4'));
  EXPECT_TRUE(shows(8, 0, '2'));
  std::string longer(400, 'x');
  EXPECT_EQ(tk::hprintfpxy(0, 0, "%s", longer.c_str()), 255);
  tk::_CW->tabsize = 0;  // a tab stop of no width cannot advance the pen: the tabs are ignored
  tk::hputspxy(0, 100, "\t\tA");
  EXPECT_TRUE(shows(0, 100, 'A'));

  auto planes = [] {
    std::string all;
    for (int k = 0; k < 4; ++k)
      all.append(reinterpret_cast<const char*>(pc::vram_plane(k)), 480 * 80);
    return all;
  };
  const std::string before = planes();
  tk::reset_display();  // before start-up: nothing registered, nothing selected
  tk::hsetoutputmode(&tk::_putORfont16);
  EXPECT_EQ(tk::_CW->eputfont, &tk::_hputfont8x16);
  tk::hputspxy(0, 0, "no font yet");
  tk::_CW->tabsize = 0;
  tk::hputspxy(0, 0, "\t\t");
  EXPECT_EQ(tk::hprintfpxy(0, 200, "%d", 7), 1);
  EXPECT_TRUE(planes() == before);  // without a font nothing is drawn, and nothing breaks
}

}  // namespace
