// Plain Latin text goes to the driver a stretch at a time; whatever the string, the window, the
// position and the limit, the screen must come out as with one glyph a call.
#include <random>
#include <string>
#include <vector>

#include "test_surface_fixture.h"

using displaytest::Screen;

namespace {

// The same drawing as the toolkit's, but through a different slot, so the string output takes
// its glyph-a-call path.
int one_glyph(int c, int px, int py) {
  return tk::_eputch8x16(c, px, py);
}

std::vector<uint8_t> display_memory(bool mono) {
  if (mono) return {pc::vram_mono(), pc::vram_mono() + 0x8000};
  std::vector<uint8_t> all;
  for (int k = 0; k < 4; ++k) all.insert(all.end(), pc::vram_plane(k), pc::vram_plane(k) + 38400);
  return all;
}

std::string random_text(std::mt19937& rng) {
  static const char extra[] = "\t\n\r\x7f\x01 ";
  std::string t;
  int len = std::uniform_int_distribution<int>(1, 120)(rng);
  for (int i = 0; i < len; ++i) {
    int kind = std::uniform_int_distribution<int>(0, 19)(rng);
    if (kind == 0) {
      t += extra[std::uniform_int_distribution<int>(0, 5)(rng)];
    } else if (kind == 1) {
      t += "\x88\x61";  // a double-byte character between runs
    } else {
      t += char(std::uniform_int_distribution<int>(0x20, 0x7E)(rng));
    }
  }
  return t;
}

struct Case {
  const char* adapter;
  bool mono;
};

class TextRuns : public ::testing::TestWithParam<Case> {};

TEST_P(TextRuns, DrawTheSameAsOneGlyphACall) {
  Screen s(GetParam().adapter);
  ASSERT_EQ(s.start(), 0);
  std::mt19937 rng(77);
  // The program's window, and one whose edges fall between display bytes.
  tk::window_t* const screen = tk::_CW;
  tk::window_t inner{};
  ASSERT_EQ(tk::hsetwindowpxy(&inner, 13, 21, 301, 200, 14, 1, screen), 0);
  for (int round = 0; round < 400; ++round) {
    tk::window_t* const w = round % 2 ? &inner : screen;
    tk::_noctrlcode = round % 7 == 0;
    w->forecolor = tk::sint(round % 16);
    w->backcolor = tk::sint((round / 16) % 16);
    // Some rounds with a second font for 0x21-0x7E (the Latin glyphs with bits flipped).
    static uint8_t aux[16 * 94];
    for (int i = 0; i < 16 * 94; ++i) aux[i] = tk::_ENGMD1_font[16 * 0x21 + i] ^ 0x5A;
    w->AUX = round % 5 == 0 ? aux : nullptr;
    std::string text = random_text(rng);
    int x = round < 41 ? round : std::uniform_int_distribution<int>(-700, 700)(rng);
    int y = std::uniform_int_distribution<int>(-480, 480)(rng);
    int n = round % 3 ? -1 : std::uniform_int_distribution<int>(0, 130)(rng);

    auto draw = [&](tk::eputch_fn put) {
      tk::_CW = screen;
      tk::hsolidbarpxy(0, 0, 639, 479, 3);
      tk::_CW = w;
      auto saved = w->eputchapxy;
      w->eputchapxy = put;
      tk::hputsnpxy(x, y, n, text.c_str());
      w->eputchapxy = saved;
    };
    draw(w->eputchapxy);
    std::vector<uint8_t> fast = display_memory(GetParam().mono);
    draw(one_glyph);
    ASSERT_TRUE(display_memory(GetParam().mono) == fast)
        << "round " << round << " at " << x << "," << y << " n " << n;
  }
  tk::_CW = screen;
  screen->AUX = inner.AUX = nullptr;
  tk::_noctrlcode = 0;
}

INSTANTIATE_TEST_SUITE_P(Drivers, TextRuns,
                         ::testing::Values(Case{"vga", false}, Case{"hercules", true}),
                         [](const auto& info) { return std::string(info.param.adapter); });

}  // namespace
