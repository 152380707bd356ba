// A line of Hangul syllables through _hputch16x16 beside a line of Latin glyphs through
// _eputch8x16 covering the same pixels (40 x 16 x 16 = 80 x 8 x 16), in the same run; compare
// their times. A syllable costs one copy and two ORs of 32 bytes on top of its glyph put.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/services.h"
#include "toolkit/display/attr.h"
#include "toolkit/display/driver.h"
#include "toolkit/display/surface.h"
#include "toolkit/display/text.h"

namespace {

// A machine of its own for each run of a case, started in the VGA mode as the installer starts
// it; the previous current machine (the other cases') comes back afterwards.
struct InstallerScreen {
  pc::Machine machine{pc::Settings::parse(
      "[clock]\nmode = virtual\n[display]\nfrontend = headless\n[video]\nadapter = vga\n")};
  pc::CurrentMachine use{machine};
  InstallerScreen() {
    tk::linkhan(tk::_stdhan_EGA_all_link);
    tk::inithan(tk::initstdhan, 3, &tk::_han10md1, tk::_ENGMD1_font);
    tk::selecthan(tk::_all_select, tk::_autoselect(tk::_hanmode));
  }
};

constexpr int kPixels = 640 * 16;

// Johab codes with all three components, spread over them, so that every put does the copy and
// both ORs.
std::vector<uint16_t> syllables() {
  static const int kVowel[21] = {3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15,
                                 18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
  std::vector<uint16_t> out;
  for (int i = 0; i < 40; ++i) {
    int ini = 2 + i % 19, med = kVowel[(i * 7) % 21], fin = 2 + (i * 5) % 16;
    out.push_back(uint16_t(0x8000 | ini << 10 | med << 5 | fin));
  }
  return out;
}

void hangul_line(benchmark::State& st) {
  const std::vector<uint16_t> line = syllables();
  int y = 0;
  for (auto _ : st) {
    for (int i = 0; i < 40; ++i)
      tk::_hputch16x16(line[size_t(i)] >> 8, line[size_t(i)] & 0xFF, 16 * i, y);
    y = (y + 16) % 464;
  }
  st.SetItemsProcessed(int64_t(st.iterations()) * kPixels);
}

void latin_line(benchmark::State& st) {
  int y = 0;
  for (auto _ : st) {
    for (int i = 0; i < 80; ++i) tk::_eputch8x16('A' + i % 26, 8 * i, y);
    y = (y + 16) % 464;
  }
  st.SetItemsProcessed(int64_t(st.iterations()) * kPixels);
}

void Draw_Hangul16x16(benchmark::State& st) {
  InstallerScreen screen;
  hangul_line(st);
}
void Draw_Latin8x16(benchmark::State& st) {
  InstallerScreen screen;
  latin_line(st);
}

// The same two lines under an attribute: every glyph is copied and transformed first.
void Draw_Hangul16x16Reverse(benchmark::State& st) {
  InstallerScreen screen;
  tk::hsetreverse(1);
  hangul_line(st);
}
void Draw_Latin8x16Reverse(benchmark::State& st) {
  InstallerScreen screen;
  tk::hsetreverse(1);
  latin_line(st);
}

BENCHMARK(Draw_Hangul16x16);
BENCHMARK(Draw_Latin8x16);
BENCHMARK(Draw_Hangul16x16Reverse);
BENCHMARK(Draw_Latin8x16Reverse);

}  // namespace
