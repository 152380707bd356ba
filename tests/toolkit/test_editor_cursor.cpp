// The editors' cursor on the screen: its blink on the virtual clock, the reverse and the frame
// look, the cursor colour, a pending syllable shown in its two cells, and the attributes left as
// they were found. A front-end watches the screen at the idle points of the wait.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "pc/clock.h"
#include "pc/frontend/frontend.h"
#include "pc/keyboard.h"
#include "test_han_fixture.h"
#include "test_surface_fixture.h"
#include "toolkit/display/attr.h"
#include "toolkit/input/editor.h"

using displaytest::Screen;

namespace {

class Watch final : public pc::Frontend {
 public:
  explicit Watch(std::function<void(pc::Machine&)> f) : f_(std::move(f)) {}
  void pump(pc::Machine&) override {}
  void idle(pc::Machine& m, unsigned) override { f_(m); }
  void tone(unsigned, unsigned) override {}
  void finish(pc::Machine&, int) override {}

 private:
  std::function<void(pc::Machine&)> f_;
};

constexpr int kX = 80, kY = 96, kRefX = 400, kRefY = 300;

bool same(int x, int y, int w) {
  for (int r = 0; r < 16; ++r)
    for (int i = 0; i < w; ++i)
      if (Screen::pixel(x + i, y + r) != Screen::pixel(kRefX + i, kRefY + r)) return false;
  return true;
}

// Draws the reference cell at (kRefX, kRefY) with attribute routine `attr` on or off.
void reference(const char* cell, void (*attr)(int), int on, int fore = 15) {
  tk::hnormattr();
  attr(on);
  tk::sint keep = tk::_CW->forecolor;
  tk::_CW->forecolor = tk::sint(fore);
  tk::hputspxy(kRefX, kRefY, cell);
  tk::_CW->forecolor = keep;
  tk::hnormattr();
}

class Cursor : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(s.start(), 0);
    tk::reset_editor();
    tk::hnormattr();
  }
  void TearDown() override { tk::reset_editor(); }

  // hgetln on `text` with `keys` already typed; `look` runs at each idle of the wait with the
  // clock in ms, and Enter comes at end_ms.
  std::string edit(const char* text, std::vector<uint16_t> keys, uint64_t end_ms,
                   const std::function<void(uint64_t)>& look) {
    char buf[32] = {};
    std::strncpy(buf, text, sizeof buf - 1);
    for (uint16_t k : keys) s.m.keyboard().push(k, 0);
    s.m.set_frontend(std::make_unique<Watch>([&](pc::Machine& m) {
      uint64_t now = m.clock().now_ms();
      look(now);
      if (now >= end_ms && m.keyboard().pending() == 0) m.keyboard().push(0x1C0D, 0);
    }));
    tk::hgotopxy(kX, kY);
    tk::hgetln(buf, 20);
    s.m.set_frontend(nullptr);
    return buf;
  }
  Screen s;
};

TEST_F(Cursor, BlinksEverySixTicks) {
  tk::_allowfirstdelline = 0;
  reference("a", tk::hsetreverse, 1);
  std::vector<uint64_t> changes;
  bool shown = false;
  edit("abc", {}, 1500, [&](uint64_t now) {
    bool on = same(kX, kY, 8);
    if (on != shown) changes.push_back(now), shown = on;
  });
  ASSERT_GE(changes.size(), 4u);
  EXPECT_LE(changes[0], 20u);  // shown at once
  for (size_t i = 1; i < changes.size(); ++i) {
    uint64_t gap = changes[i] - changes[i - 1];
    EXPECT_GE(gap, 320u) << i;  // 6 ticks of 54.9 ms
    EXPECT_LE(gap, 340u) << i;
  }
  // Hidden again after the edit; the window's attributes are off.
  reference("a", tk::hsetreverse, 0);
  EXPECT_TRUE(same(kX, kY, 8));
  EXPECT_EQ(tk::isreverse(), 0);
}

TEST_F(Cursor, FrameLookOverASpaceAndCursorColour) {
  tk::hsetbufcursor(tk::hsetframe, tk::hsetframe, 4);
  reference(" ", tk::hsetframe, 1, 4);
  bool seen = false;
  edit("ab", {0x4F00}, 200, [&](uint64_t now) {
    if (now < 100) seen = seen || same(kX + 16, kY, 8);
  });
  EXPECT_TRUE(seen);
  EXPECT_EQ(Screen::pixel(kRefX, kRefY), 4);  // the frame in the cursor colour
  EXPECT_EQ(Screen::pixel(kRefX + 3, kRefY + 8), 0);
  EXPECT_EQ(tk::_CW->forecolor, 15);
  EXPECT_EQ(tk::isframe(), 0);
}

TEST_F(Cursor, PendingSyllableInItsTwoCells) {
  hantest::TaggedFont font;
  tk::registerhanfont(&font.record);
  tk::_allowfirstdelline = 0;
  const char ga[] = "\x88\x61";
  reference(ga, tk::hsetreverse, 1);
  bool reversed = false;
  std::string text = edit("", {0x1372, 0x256B}, 500, [&](uint64_t now) {
    if (now < 100) reversed = reversed || same(kX, kY, 16);
  });
  EXPECT_TRUE(reversed);
  EXPECT_EQ(text, ga);
  reference(ga, tk::hsetreverse, 0);
  EXPECT_TRUE(same(kX, kY, 16));
}

TEST_F(Cursor, NoCursorDrawsNothing) {
  tk::_showcursor = 0;
  tk::_allowfirstdelline = 0;
  reference("a", tk::hsetreverse, 0);
  bool changed = false;
  edit("abc", {}, 800, [&](uint64_t) { changed = changed || !same(kX, kY, 8); });
  EXPECT_FALSE(changed);
}

}  // namespace
