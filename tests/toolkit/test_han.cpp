// Double-byte characters: which component glyphs a Johab code composes, the other code ranges,
// codes without a glyph, double-byte text in the layout, the coordinate rule and the mouse bracket.
#include <array>
#include <cstring>

#include "test_han_fixture.h"
#include "test_surface_fixture.h"
#include "tests/toolkit/test_mouse_support.h"
#include "toolkit/display/attr.h"

using displaytest::Screen;
using hantest::Part;

namespace {

constexpr int kBack = 1;

// The 32 bytes of the 16 x 16 cell at (x, y): a set bit where the pixel is not the background.
std::array<uint8_t, 32> cell(int x, int y) {
  std::array<uint8_t, 32> g{};
  for (int r = 0; r < 16; ++r)
    for (int i = 0; i < 16; ++i)
      if (Screen::pixel(x + i, y + r) != kBack)
        g[size_t(2 * r + i / 8)] |= uint8_t(0x80 >> (i % 8));
  return g;
}
bool blank(int x, int y, int w = 16) {
  return Screen::count(x, y, x + w - 1, y + 15, kBack) == 16 * w;
}

class Han : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(s.start(), 0);
    tk::registerhanfont(&font.record);
    tk::hsolidbarpxy(0, 0, 639, 479, kBack);
    tk::_CW->backcolor = kBack;
  }
  Screen s;
  hantest::TaggedFont font;
};

TEST_F(Han, SyllablesComposeFromTheSetsTheTableChooses) {
  const Part none{-1, -1};
  struct Case {
    const char* what;
    int c1, c2;
    Part ini, med, fin;
  } cases[] = {
      {"ga, no final", 0x88, 0x61, {0, 0}, {0, 0}, none},
      {"gag, final", 0x88, 0x62, {5, 0}, {2, 0}, {0, 0}},
      {"ko, vowel set by initial 16", 0xC5, 0xA1, {1, 15}, {0, 8}, none},
      {"won, initial set 9", 0xB6, 0xA5, {9, 11}, {3, 14}, {1, 3}},
      {"hih, last of each", 0xD3, 0xBD, {5, 18}, {3, 20}, {1, 26}},
      {"lone vowel a", 0x84, 0x61, none, {1, 0}, none},
      {"lone final gs", 0x84, 0x44, none, none, {3, 2}},
      {"all fill: blank", 0x84, 0x41, none, none, none},
  };
  int x = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(tk::_hputch16x16(c.c1, c.c2, x, 0), 0) << c.what;
    auto g = cell(x, 0);
    EXPECT_EQ(hantest::part(g.data(), 0), c.ini) << c.what;
    EXPECT_EQ(hantest::part(g.data(), 10), c.med) << c.what;
    EXPECT_EQ(hantest::part(g.data(), 20), c.fin) << c.what;
    int other = 0;
    for (size_t i = 0; i < g.size(); ++i)
      if (i % 10 > 1 || i > 21) other |= g[i];
    EXPECT_EQ(other, 0) << c.what;
    x += 16;
  }
}

TEST_F(Han, CodesWithoutAGlyphDrawNothing) {
  struct Case {
    const char* what;
    int c1, c2;
  } cases[] = {
      {"initial code 0", 0x80, 0x61},  {"initial code 21", 0xD5, 0x61},
      {"vowel code 0", 0x88, 0x01},    {"vowel code 8", 0x89, 0x01},
      {"final code 0", 0x88, 0x60},    {"final code 18", 0x88, 0x72},
      {"final code 30", 0x88, 0x7E},   {"Hangul graphics, no font", 0xD4, 0x90},
      {"symbol, no font", 0xD9, 0x31}, {"Hanja, no hook", 0xE0, 0x31},
      {"lead byte 0xFF", 0xFF, 0xFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tk::_hputch16x16(c.c1, c.c2, 100, 100), -1) << c.what;
    EXPECT_TRUE(blank(100, 100)) << c.what;
  }
  tk::registerhanfont(nullptr);  // as the panel runs: no Hangul font at all
  EXPECT_EQ(tk::_CW->HAN1, nullptr);
  for (int c1 = 0x80; c1 <= 0xFF; ++c1)
    for (int c2 : {0x41, 0x61, 0xA1, 0xFE}) ASSERT_EQ(tk::_hputch16x16(c1, c2, 0, 0), -1) << c1;
  EXPECT_TRUE(blank(0, 0));
}

TEST_F(Han, GraphicsSymbolAndHanjaRanges) {
  std::vector<uint8_t> hgr(128 * 32), kss(6 * 188 * 32);
  for (int g = 0; g < 128; ++g) hgr[size_t(g * 32)] = uint8_t(g + 1);
  for (int g = 0; g < 6 * 188; ++g) {
    kss[size_t(g * 32)] = uint8_t(g >> 8);
    kss[size_t(g * 32 + 1)] = uint8_t(g);
  }
  tk::_CW->HGR = hgr.data();
  tk::_CW->KSS = kss.data();
  static int hanja = -1;
  tk::__hputhanja = [](uint8_t* glyph, int number, int size) {
    std::memset(glyph, 0, size_t(size));
    glyph[31] = 1;
    hanja = number;
  };
  struct Case {
    int c1, c2, ret, b0, b1;
  } cases[] = {
      {0xD4, 0x85, 0, 6, 0},     // glyph c2 - 0x80
      {0xD4, 0x41, 0, 1, 0},     // below 0x80 raised to it
      {0xD9, 0x31, 0, 0, 0},     // first symbol
      {0xD9, 0x7E, 0, 0, 77},    // t = c2 - 0x31
      {0xDA, 0x91, 0, 1, 0x0A},  // 188 + 78
      {0xDE, 0xFE, 0, 4, 0x67},  // 5 * 188 + 187 = 1127
      {0xD9, 0x30, -1, 0, 0},    // below the ranges
      {0xDB, 0x80, -1, 0, 0},    // between them
      {0xDB, 0xFF, -1, 0, 0},    // above them
  };
  for (const Case& c : cases) {
    tk::hsolidbarpxy(0, 0, 15, 15, kBack);
    ASSERT_EQ(tk::_hputch16x16(c.c1, c.c2, 0, 0), c.ret) << std::hex << c.c1 << " " << c.c2;
    auto g = cell(0, 0);
    EXPECT_EQ(g[0], c.b0) << std::hex << c.c1 << " " << c.c2;
    EXPECT_EQ(g[1], c.b1) << std::hex << c.c1 << " " << c.c2;
  }
  EXPECT_EQ(tk::_hputch16x16(0xE1, 0x92, 0, 0), 0);
  EXPECT_EQ(hanja, 188 + 0x92 - 0x43);
  EXPECT_EQ(cell(0, 0)[31], 1);
  EXPECT_EQ(tk::_hputch16x16(0xFA, 0x92, 0, 0), -1);  // past the Hanja range: an invalid syllable
  tk::_CW->HGR = tk::_CW->KSS = nullptr;
  tk::reset_text();
  EXPECT_EQ(tk::__hputhanja, nullptr);
}

// 원 (B6 A5) in the tagged font.
bool shows_won(int x, int y) {
  auto g = cell(x, y);
  return hantest::part(g.data(), 0) == Part{9, 11} && hantest::part(g.data(), 20) == Part{1, 3};
}

TEST_F(Han, DoubleByteTextInTheLayout) {
  tk::hputspxy(0, 0,
               "A\xb6\xa5"
               "B");
  EXPECT_FALSE(blank(0, 0, 8));
  EXPECT_TRUE(shows_won(8, 0));
  EXPECT_FALSE(blank(24, 0, 8));

  // No glyph: nothing drawn, two cells all the same.
  tk::hputspxy(0, 20,
               "\x80\x61\xd9\x20"
               "C");
  EXPECT_TRUE(blank(0, 20, 32));
  EXPECT_FALSE(blank(32, 20, 8));

  // The last whole cell pair of a line takes a syllable; one cell short wraps it first.
  tk::hputspxy(624, 40,
               "\xb6\xa5"
               "D");
  EXPECT_TRUE(shows_won(624, 40));
  EXPECT_FALSE(blank(0, 56, 8));  // the pen wrapped after the syllable
  tk::hputspxy(632, 80, "\xb6\xa5");
  EXPECT_TRUE(blank(632, 80, 8));
  EXPECT_TRUE(shows_won(0, 96));

  // A start beyond the width puts a leading syllable in the last two cells.
  tk::hputspxy(900, 120, "\xb6\xa5");
  EXPECT_TRUE(shows_won(624, 120));

  // A count or a terminator that cuts a character draws none of it.
  tk::hputsnpxy(0, 140, 3, "\xb6\xa5\xb6\xa5");
  EXPECT_TRUE(shows_won(0, 140));
  EXPECT_TRUE(blank(16, 140));
  tk::hputspxy(0, 160, "E\xb6");
  EXPECT_TRUE(blank(8, 160));

  EXPECT_EQ(tk::hprintfpxy(0, 180, "%s%d", "\xb6\xa5", 7), 3);
  EXPECT_TRUE(shows_won(0, 180));
  EXPECT_FALSE(blank(16, 180, 8));
}

TEST_F(Han, WindowCoordinatesAndTheEditorsLineFeed) {
  tk::window_t w;
  ASSERT_EQ(tk::hsetwindowpxy(&w, 100, 200, 299, 263, 15, kBack, &tk::_defwin), 0);
  tk::_CW = &w;
  EXPECT_EQ(tk::_hputchpxy(0xB6, 0xA5, 5, -7), 0);  // x in the window, y absolute
  EXPECT_EQ(tk::_hputchpxy(0x80, 0x61, 5, 5), -1);
  tk::_CW = &tk::_defwin;
  EXPECT_TRUE(shows_won(105, 7));

  static int scrolls = 0;
  tk::autoscroll_fn scroller = [] { ++scrolls; };
  struct Case {
    int py;
    bool scroller;
    int want_py, want_scrolls;
  } cases[] = {
      {200, true, 200, 0},   // two lines fit below: nothing
      {232, true, 232, 0},   // 232 + 31 = 263, the bottom: still fits
      {233, true, 217, 1},   // one line short: up a line and scroll
      {248, false, 248, 0},  // no scroller: nothing at all
  };
  for (const Case& c : cases) {
    scrolls = 0;
    w.autoscroll = c.scroller ? scroller : nullptr;
    int py = c.py;
    tk::_linefeed2(&w, &py);
    EXPECT_EQ(py, c.want_py) << c.py;
    EXPECT_EQ(scrolls, c.want_scrolls) << c.py;
  }
}

// The pointer sits where only a 16-pixel-wide bracket (or a magnified one) covers it: a narrower
// bracket would leave it on the screen while the glyph is drawn over it.
class HanPointer : public mousetest::MouseTest {
 protected:
  void SetUp() override {
    MouseTest::SetUp();
    tk::registerhanfont(&font.record);
    tk::hsolidbarpxy(0, 0, 639, 479, kBack);
    tk::_CW->backcolor = kBack;
    ASSERT_EQ(start(), 0);
    tk::mou_show();
  }
  hantest::TaggedFont font;
};

TEST_F(HanPointer, TheGlyphIsBracketedWithTheAreaItCovers) {
  const int tag = 11;  // set bits of the tags 10 12, 4 15, 2 4
  tk::mou_moveto(110, 52);
  tk::hsetreverse(1);
  ASSERT_EQ(tk::_hputch16x16(0xB6, 0xA5, 96, 48), 0);
  tk::mou_moveto(400, 300);
  EXPECT_EQ(Screen::count(96, 48, 111, 63, 15), 256 - tag);  // reversed: all but the tag bits

  tk::hnormattr();
  tk::hsetoutputmode(&tk::_putORfontx16);
  tk::hsetenlarge(2, 2);
  tk::hsolidbarpxy(0, 0, 639, 479, 15);
  tk::_CW->forecolor = 4;
  tk::mou_moveto(220, 60);
  ASSERT_EQ(tk::_hputch16x16(0xB6, 0xA5, 200, 40), 0);
  tk::mou_moveto(400, 300);
  EXPECT_EQ(Screen::count(200, 40, 231, 71, 4), 4 * tag);
  tk::hsetenlarge(1, 1);
  tk::hsetoutputmode(&tk::_putfont16);
}

}  // namespace
