// Bars, lines and the scroll's band clear against a plain per-pixel model: every x of five bytes
// (at the line's start, across its first 16-byte boundary and at its end) with every width up to
// five bytes, at a few heights, through the calls the programs make, and clipped positions
// through the primitives themselves, on both driver families in both lane widths.
#include <algorithm>
#include <random>

#include "pixel_model.h"

using namespace pixelmodel;

namespace {

class FillModel : public PictureTest {
 protected:
  void fill_model(int x, int y, int w, int h, int c) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) set_pixel(want_, layout_, x + i, y + j, c);
  }
};

struct Band {
  int y, h;
};

TEST_P(FillModel, BarsAndLinesOverEveryStartAndWidth) {
  const Layout& l = layout_;
  const Band bands[] = {{0, 1}, {5, 3}, {17, 16}, {l.height - 4, 4}};
  int c = 0;
  // The first five bytes, across the first 16-byte boundary, and the end of the line.
  for (int base : {0, 120, 600})
    for (int x = base; x < base + 40; ++x)
      for (int w = 1; w <= std::min(40, 640 - x); ++w) {
        const Band b = bands[(x + w) % 4];
        c = (c + 7) % 16;
        fill_model(x, b.y, w, b.h, c);
        ASSERT_EQ(tk::hsolidbarpxy(x, b.y, x + w - 1, b.y + b.h - 1, c), 0);
        ASSERT_TRUE(memory_is(l, want_)) << "bar " << w << "x" << b.h << " at " << x << "," << b.y;
        restore(b.y, b.y + b.h);

        fill_model(x, b.y, w, 1, c);
        tk::hhline(x, b.y, w, c);
        ASSERT_TRUE(memory_is(l, want_)) << "line of " << w << " at " << x << "," << b.y;
        restore(b.y, b.y + 1);

        fill_model(x, b.y, 1, w, c);
        tk::hvline(x, b.y, w, c);
        ASSERT_TRUE(memory_is(l, want_)) << "column of " << w << " at " << x << "," << b.y;
        restore(b.y, b.y + w);
      }
}

// Bars and lines that reach the first and the last byte of a line, whole or in part: a whole line
// may be filled at once, a part of an edge byte may not.
TEST_P(FillModel, BarsFromTheFirstToTheLastByteOfALine) {
  const Layout& l = layout_;
  int c = 0;
  for (int x = 0; x <= 8; ++x)
    for (int end = 630; end < 640; ++end) {
      const int w = end - x + 1, y = (x + end) % 5, h = 1 + (x + end) % 3;
      c = (c + 5) % 16;
      fill_model(x, y, w, h, c);
      ASSERT_EQ(tk::hsolidbarpxy(x, y, end, y + h - 1, c), 0);
      ASSERT_TRUE(memory_is(l, want_)) << "bar " << w << "x" << h << " at " << x << "," << y;
      restore(y, y + h);

      fill_model(x, y, w, 1, c);
      tk::hhline(x, y, w, c);
      ASSERT_TRUE(memory_is(l, want_)) << "line of " << w << " at " << x << "," << y;
      restore(y, y + 1);
    }
}

TEST_P(FillModel, PrimitivesClipToTheScreen) {
  const Layout& l = layout_;
  std::mt19937 rng(99);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int t = 0; t < 300; ++t) {
    int x = pick(-60, 680), y = pick(-20, l.height + 5), w = pick(-2, 700), h = pick(-2, 40);
    int c = pick(0, 15);
    switch (t % 3) {
      case 0:
        fill_model(x, y, w, h, c);
        tk::_hclrscr(x, y, w, h, c);
        break;
      case 1:
        fill_model(x, y, w, 1, c);
        tk::_hhline(x, y, w, c);
        break;
      default:
        fill_model(x, y, 1, h, c);
        tk::_hvline(x, y, h, c);
    }
    ASSERT_TRUE(memory_is(l, want_))
        << "case " << t << ": " << w << "x" << h << " at " << x << "," << y;
    restore(y, y + h + 1);
  }
}

// The scroll moves the rows and clears the uncovered band (all of it when n reaches the height)
// with the window's background colour.
TEST_P(FillModel, ScrollClearsItsBand) {
  const Layout& l = layout_;
  const Band bands[] = {{3, 5}, {40, 20}, {l.height - 9, 9}};
  for (int base : {0, 120, 600})
    for (int x = base; x < base + 40; ++x)
      for (int w = 1; w <= std::min(40, 640 - x); ++w) {
        const Band b = bands[(x + w) % 3];
        const int amounts[] = {1, b.h / 2 + 1, b.h - 1, b.h, b.h + 3};
        int n = amounts[(x * 3 + w) % 5];
        bool up = (x + w) % 2 == 0;
        tk::_CW->backcolor = tk::sint((x * 5 + w) % 16);
        Memory before = want_;
        int band = std::min(n, b.h);
        for (int j = 0; j < b.h - band; ++j)
          for (int k = 0; k < l.planes; ++k)
            for (int i = x; i < x + w; ++i) {
              int from = up ? b.y + n + j : b.y + j, to = up ? b.y + j : b.y + n + j;
              set_bit(want_, l, k, i, to, bit(before, l, k, i, from));
            }
        fill_model(x, up ? b.y + b.h - band : b.y, w, band, tk::_CW->backcolor);
        auto scroll = up ? tk::hscrollpxy : tk::hbackscrollpxy;
        ASSERT_EQ(scroll(x, b.y, x + w - 1, b.y + b.h - 1, n), 0);
        ASSERT_TRUE(memory_is(l, want_)) << (up ? "up " : "down ") << w << "x" << b.h << " at " << x
                                         << "," << b.y << " by " << n;
        restore(b.y, b.y + b.h);
      }
}

INSTANTIATE_TEST_SUITE_P(Drivers, FillModel, ::testing::ValuesIn(kCases), case_name);

}  // namespace
