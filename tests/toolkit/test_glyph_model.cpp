// Glyphs against a plain per-pixel model: the run of opaque 8 x 16 glyphs and each glyph
// primitive, for random glyphs, colours, magnifications and positions (byte-aligned, between
// bytes, across the screen's edges), on both driver families in both lane widths.
#include <random>
#include <vector>

#include "pixel_model.h"

using namespace pixelmodel;

namespace {

class GlyphModel : public PictureTest {
 protected:
  // Cell pixel (i, r) of a glyph `bytes` wide, as a block of xmag x ymag pixels at (x, y):
  // opaque glyphs give set bits fore and clear bits back, transparent ones change set bits only.
  // Hercules draws lit on dark whatever the colours.
  void glyph_model(int x, int y, const uint8_t* g, int bytes, int fore, int back, bool opaque,
                   int xmag, int ymag) {
    if (layout_.planes == 1) fore = 1, back = 0;
    for (int r = 0; r < 16; ++r)
      for (int i = 0; i < 8 * bytes; ++i) {
        bool set = (g[r * bytes + i / 8] >> (7 - i % 8)) & 1;
        if (!set && !opaque) continue;
        for (int dy = 0; dy < ymag; ++dy)
          for (int dx = 0; dx < xmag; ++dx)
            set_pixel(want_, layout_, x + i * xmag + dx, y + r * ymag + dy, set ? fore : back);
      }
  }
  std::mt19937 rng_{1234};
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  int any_x() {
    switch (pick(0, 3)) {
      case 0:
        return 8 * pick(0, 79);  // on a byte
      case 1:
        return pick(0, 639);
      default:
        return pick(-30, 660);  // often across an edge
    }
  }
  std::vector<uint8_t> random_glyphs(int n, int bytes) {
    std::vector<uint8_t> g(size_t(n) * 16 * bytes);
    for (auto& b : g) b = uint8_t(rng_());
    return g;
  }
};

TEST_P(GlyphModel, RunOfGlyphs) {
  const Layout& l = layout_;
  for (int t = 0; t < 300; ++t) {
    int n = t % 10 == 0 ? pick(81, 100) : t % 3 == 0 ? pick(1, 20) : pick(1, 80);
    int x = any_x(), y = t % 4 == 0 ? pick(-20, l.height + 4) : pick(0, l.height - 16);
    if (t % 5 == 0) x = pick(0, 7) + 8 * pick(0, std::max(0, 79 - n));  // wholly on the screen
    int fore = pick(0, 15), back = pick(0, 15);
    std::vector<uint8_t> g = random_glyphs(n, 1);
    std::vector<const uint8_t*> glyphs;
    for (int i = 0; i < n; ++i) {
      glyphs.push_back(g.data() + 16 * i);
      glyph_model(x + 8 * i, y, glyphs.back(), 1, fore, back, true, 1, 1);
    }
    tk::_hputfont8x16run(x, y, glyphs.data(), n, fore, back);
    ASSERT_TRUE(memory_is(l, want_)) << "case " << t << ": " << n << " at " << x << "," << y;
    restore(y, y + 16);
  }
}

TEST_P(GlyphModel, EachGlyphPrimitive) {
  const Layout& l = layout_;
  struct Slot {
    tk::font_fn* slot;
    int bytes;
    bool opaque, magnified;
  } slots[] = {
      {&tk::_hputfont8x16, 1, true, false},     {&tk::_hputfont16x16, 2, true, false},
      {&tk::_hputORfont8x16, 1, false, false},  {&tk::_hputORfont16x16, 2, false, false},
      {&tk::_hputfont8nx16m, 1, true, true},    {&tk::_hputfont16nx16m, 2, true, true},
      {&tk::_hputORfont8nx16m, 1, false, true}, {&tk::_hputORfont16nx16m, 2, false, true},
  };
  for (int t = 0; t < 400; ++t) {
    const Slot& s = slots[t % 8];
    int xmag = 1, ymag = 1;
    if (s.magnified && t % 3 != 0) xmag = pick(1, 4), ymag = pick(1, 4);
    tk::_xmag = tk::sint(xmag), tk::_ymag = tk::sint(ymag);
    int x = any_x(), y = pick(-20, l.height + 4);
    int fore = pick(0, 15), back = pick(0, 15);
    std::vector<uint8_t> g = random_glyphs(1, s.bytes);
    glyph_model(x, y, g.data(), s.bytes, fore, back, s.opaque, xmag, ymag);
    (*s.slot)(x, y, g.data(), fore, back);
    ASSERT_TRUE(memory_is(l, want_)) << "case " << t << ": slot " << t % 8 << " at " << x << ","
                                     << y << " magnified " << xmag << "x" << ymag;
    restore(y, y + 16 * ymag);
  }
  tk::_xmag = tk::_ymag = 1;
}

INSTANTIATE_TEST_SUITE_P(Drivers, GlyphModel, ::testing::ValuesIn(kCases), case_name);

}  // namespace
