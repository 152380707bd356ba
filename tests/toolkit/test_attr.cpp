// Text attributes: the state calls as the line editor uses them, and Latin and double-byte
// glyphs under every attribute against a per-pixel model, over a sweep of positions on both
// driver families and in both plain output modes. Whole display memory is compared, so a pixel
// changed outside the cell shows too.
#include <cstring>
#include <random>
#include <vector>

#include "test_han_fixture.h"
#include "test_surface_fixture.h"
#include "toolkit/display/attr.h"

using displaytest::Screen;

namespace {

struct State {
  int isnormattr, lastattr, reverse, frame;
  bool operator==(const State&) const = default;
};
State state() {
  const tk::window_t* w = tk::_CW;
  return {w->isnormattr, w->lastattr, tk::isreverse(), tk::isframe()};
}
std::ostream& operator<<(std::ostream& o, const State& s) {
  return o << "{norm " << s.isnormattr << ", last " << s.lastattr << ", rev " << s.reverse
           << ", frame " << s.frame << "}";
}

TEST(Attr, CallsAndTheStateTheyLeave) {
  Screen s;
  ASSERT_EQ(s.start(), 0);
  EXPECT_EQ(state(), (State{1, 0, 0, 0}));  // start-up clears the attributes
  struct Step {
    void (*call)(int);
    int v;
    State after;
  } steps[] = {
      {tk::hsetreverse, -1, {1, 0, 0, 0}},  // asking changes nothing but lastattr
      {tk::hsetreverse, 1, {0, 1, 1, 0}},
      {tk::hsetreverse, -1, {0, 1, 1, 0}},
      {tk::hsetreverse, 7, {0, 1, 1, 0}},
      {tk::hsetframe, -1, {0, 0, 1, 0}},  // reports the frame's own state
      {tk::hsetframe, 1, {0, 1, 1, 1}},
      {tk::hsetreverse, 0, {0, 0, 0, 1}},  // off again, still on the copying path
      {tk::hsetreverse, 2, {0, 0, 0, 1}},
      {tk::hsetframe, 0, {0, 0, 0, 0}},
  };
  for (const Step& st : steps) {
    st.call(st.v);
    EXPECT_EQ(state(), st.after) << (st.call == tk::hsetreverse ? "reverse " : "frame ") << st.v;
  }
  tk::hsetreverse(1);
  tk::hsetframe(1);
  tk::hnormattr();
  EXPECT_EQ(state(), (State{1, 0, 0, 0}));
  EXPECT_EQ(tk::_CW->engattr.reverse, nullptr);
  EXPECT_EQ(tk::_CW->engattr.frame, nullptr);
}

// The display memory of either family as pixels: colour index on the planes, lit or dark on
// the Hercules page.
struct Memory {
  bool mono;
  std::vector<uint8_t> bytes[4];
  static Memory read(bool mono) {
    Memory m{mono, {}};
    for (int k = 0; k < (mono ? 1 : 4); ++k) {
      const uint8_t* p = mono ? pc::vram_mono() : pc::vram_plane(k);
      m.bytes[k].assign(p, p + pc::kPlaneBytes);
    }
    return m;
  }
  size_t offset(int x, int y) const {
    return mono ? size_t((y % 4) * 0x2000 + (y / 4) * 80 + x / 8) : size_t(y * 80 + x / 8);
  }
  void set(int x, int y, int c) {
    for (int k = 0; k < (mono ? 1 : 4); ++k) {
      uint8_t& b = bytes[k][offset(x, y)];
      bool on = mono ? c != 0 : (c >> k) & 1;
      b = uint8_t(on ? b | (0x80 >> (x % 8)) : b & ~(0x80 >> (x % 8)));
    }
  }
  bool operator==(const Memory& o) const {
    for (int k = 0; k < 4; ++k)
      if (bytes[k] != o.bytes[k]) return false;
    return true;
  }
};

// Fills display memory from a pool of random bytes at a random place in it.
void fill_random(bool mono, std::mt19937& rng) {
  static std::vector<uint8_t> pool;
  if (pool.empty()) {
    std::mt19937 g(1);
    pool.resize(2 * pc::kPlaneBytes);
    for (uint8_t& b : pool) b = uint8_t(g());
  }
  for (int k = 0; k < (mono ? 1 : 4); ++k) {
    uint8_t* p = mono ? pc::vram_mono() : pc::vram_plane(k);
    std::memcpy(p, pool.data() + rng() % pc::kPlaneBytes, pc::kPlaneBytes);
  }
}

// Pixel (i, r) of a glyph `w` pixels wide under the attributes, in the model's own terms: the
// frame flips the cell's outermost pixels, reverse flips all of them.
bool lit(const uint8_t* g, int w, int i, int r, bool reverse, bool frame) {
  bool on = g[r * (w / 8) + i / 8] & (0x80 >> (i % 8));
  if (frame && (r == 0 || r == 15 || i == 0 || i == w - 1)) on = !on;
  return reverse ? !on : on;
}

struct Family {
  const char* adapter;
  bool mono;
  int width, height;
  friend void PrintTo(const Family& f, std::ostream* os) { *os << f.adapter; }
};
class AttrModel : public ::testing::TestWithParam<Family> {};

TEST_P(AttrModel, GlyphsUnderEveryAttributeAtSweptPositions) {
  const Family fam = GetParam();
  Screen s(fam.adapter);
  ASSERT_EQ(s.start(), 0);
  hantest::TaggedFont font;
  tk::registerhanfont(&font.record);
  // 원 in the tagged font: initial set 9 glyph 11, vowel set 3 glyph 14, final set 1 glyph 3.
  uint8_t won[32] = {};
  won[0] = 10, won[1] = 12, won[10] = 4, won[11] = 15, won[20] = 2, won[21] = 4;

  struct Attrs {
    const char* what;
    bool reverse, frame;
    void (*set)();
  } attrs[] = {
      {"normal", false, false, [] { tk::hnormattr(); }},
      {"reverse", true, false, [] { tk::hsetreverse(1); }},
      {"frame", false, true, [] { tk::hsetframe(1); }},
      {"both", true, true, [] { tk::hsetreverse(1), tk::hsetframe(1); }},
      {"reverse off again", false, false, [] { tk::hsetreverse(1), tk::hsetreverse(0); }},
  };
  const int xs[] = {0, 1, 3, 7, 8, 9, 15, 16, 301, 622, 624, 625, 631, 633, 639};
  const int ys[] = {0, 1, 7, fam.height - 17, fam.height - 16, fam.height - 3};
  std::mt19937 rng(7);
  for (bool opaque : {true, false}) {
    tk::hsetoutputmode(opaque ? &tk::_putfont16 : &tk::_putORfont16);
    for (const Attrs& a : attrs)
      for (int x : xs)
        for (int y : ys)
          for (bool han : {false, true}) {
            tk::hnormattr();
            a.set();
            tk::_CW->forecolor = tk::sint(rng() % 16);
            tk::_CW->backcolor = tk::sint(rng() % 16);
            fill_random(fam.mono, rng);
            Memory want = Memory::read(fam.mono);
            int w = han ? 16 : 8;
            const uint8_t* g = han ? won : tk::_ENGMD1_font + 16 * 'W';
            int fore = fam.mono ? 1 : tk::_CW->forecolor;
            int back = fam.mono ? 0 : tk::_CW->backcolor;
            for (int r = 0; r < 16 && y + r < fam.height; ++r)
              for (int i = 0; i < w && x + i < fam.width; ++i) {
                bool on = lit(g, w, i, r, a.reverse, a.frame);
                if (on || opaque) want.set(x + i, y + r, on ? fore : back);
              }
            if (han)
              ASSERT_EQ(tk::_hputchpxy(0xB6, 0xA5, x, y), 0);
            else
              ASSERT_EQ(tk::_eputchpxy('W', x, y), 0);
            ASSERT_TRUE(Memory::read(fam.mono) == want)
                << a.what << (opaque ? " opaque " : " transparent ") << (han ? "won" : "W")
                << " at " << x << "," << y;
          }
  }
  tk::hnormattr();
}

INSTANTIATE_TEST_SUITE_P(Families, AttrModel,
                         ::testing::Values(Family{"vga", false, 640, 480},
                                           Family{"hercules", true, 640, 400}),
                         [](const auto& info) { return std::string(info.param.adapter); });

}  // namespace
