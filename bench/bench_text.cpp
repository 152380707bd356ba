// Text: a line of 80 characters through the string output as it stands (a glyph primitive call
// per character), and runs of 1 to 80 glyphs through the driver's run entry, each beside a
// memset of the same display bytes in the same run. Items are glyphs.
#include <cstring>
#include <vector>

#include "bench_screen.h"

namespace {

using namespace benchscreen;

const std::string& line80() {
  static const std::string s = [] {
    std::string t;
    for (int i = 0; i < 80; ++i) t += char('!' + i % 90);
    return t;
  }();
  return s;
}

void text80(benchmark::State& st, int rows) {
  for (auto _ : st) tk::hputspxy(0, 100, line80().c_str());
  set_bytes(st, size_t(4 * 80 * rows));
  st.SetItemsProcessed(int64_t(st.iterations()) * 80);
  st.SetLabel(rows == 16 ? "vs Mem_Text80" : "vs Mem_Text80x2");
}
void Draw_Text80(benchmark::State& st) {
  screen();
  tk::hsetoutputmode(&tk::_putfont16);
  text80(st, 16);
}
void Draw_Text80Transparent(benchmark::State& st) {
  screen();
  tk::hsetoutputmode(&tk::_putORfont16);
  text80(st, 16);
  tk::hsetoutputmode(&tk::_putfont16);
}
void Draw_Text80Magnified1x2(benchmark::State& st) {
  screen();
  tk::hsetoutputmode(&tk::_putORfontx16);
  tk::hsetenlarge(1, 2);
  text80(st, 32);
  tk::hsetenlarge(1, 1);
  tk::hsetoutputmode(&tk::_putfont16);
}
// A memset per display row of n bytes on `rows` rows.
void mem_rows(benchmark::State& st, int n, int rows) {
  screen();
  for (auto _ : st) {
    mem_set_rows(0, 100, n, rows, 0x3C);
    benchmark::ClobberMemory();
  }
  set_bytes(st, size_t(4 * n * rows));
}
void Mem_Text80(benchmark::State& st) {
  mem_rows(st, 80, 16);
}
void Mem_Text80x2(benchmark::State& st) {
  mem_rows(st, 80, 32);
}

// range(0) glyphs of the line through the run entry at x 0, or at x 3 (each display byte takes
// bits of two glyphs).
void glyph_run(benchmark::State& st, int x) {
  screen();
  const int n = int(st.range(0));
  std::vector<const uint8_t*> glyphs;
  for (int i = 0; i < n; ++i) glyphs.push_back(tk::_ENGMD1_font + 16 * uint8_t(line80()[i]));
  for (auto _ : st) tk::_hputfont8x16run(x, 100, glyphs.data(), n, 15, 1);
  set_bytes(st, size_t(4 * 16 * n));
  st.SetItemsProcessed(int64_t(st.iterations()) * n);
  st.SetLabel("vs Mem_GlyphRun" + args(st, 1));
}
void Draw_GlyphRun(benchmark::State& st) {
  glyph_run(st, 0);
}
void Draw_GlyphRunUnaligned(benchmark::State& st) {
  glyph_run(st, 3);
}
void Mem_GlyphRun(benchmark::State& st) {
  mem_rows(st, int(st.range(0)), 16);
  st.SetItemsProcessed(int64_t(st.iterations()) * st.range(0));
}

void lengths(benchmark::internal::Benchmark* b) {
  for (int n : {1, 2, 4, 8, 16, 40, 80}) b->Arg(n);
}
// From x 3 a line holds 79 whole glyphs.
void lengths_unaligned(benchmark::internal::Benchmark* b) {
  for (int n : {1, 2, 4, 8, 16, 40, 79}) b->Arg(n);
}

BENCHMARK(Draw_Text80);
BENCHMARK(Draw_Text80Transparent);
BENCHMARK(Mem_Text80);
BENCHMARK(Draw_Text80Magnified1x2);
BENCHMARK(Mem_Text80x2);
BENCHMARK(Draw_GlyphRun)->Apply(lengths);
BENCHMARK(Draw_GlyphRunUnaligned)->Apply(lengths_unaligned);
BENCHMARK(Mem_GlyphRun)->Apply(lengths)->Arg(79);

}  // namespace
