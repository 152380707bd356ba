// Bars, lines, images and the scroll, each beside the memset, memcpy or memmove of the same
// display bytes in the same run (the label names the baseline).
#include <cstring>
#include <vector>

#include "bench_screen.h"

namespace {

using namespace benchscreen;

// memset / memcpy of n bytes spread over the four planes.
void mem_set(size_t n, int v) {
  for (int k = 0; k < 4; ++k) std::memset(pc::vram_plane(k), v, n / 4);
}
void mem_copy(uint8_t* dst, size_t n) {
  for (int k = 0; k < 4; ++k) std::memcpy(dst + k * (n / 4), pc::vram_plane(k), n / 4);
}
void mem_copy_in(const uint8_t* src, size_t n) {
  for (int k = 0; k < 4; ++k) std::memcpy(pc::vram_plane(k), src + k * (n / 4), n / 4);
}

void Draw_Bar(benchmark::State& st) {
  screen();
  int c = 0;
  for (auto _ : st) tk::hsolidbarpxy(0, 0, 639, 479, ++c & 15);
  set_bytes(st, 4 * kScreen);
  st.SetLabel("vs Mem_Bar");
}
void Mem_Bar(benchmark::State& st) {
  screen();
  int c = 0;
  for (auto _ : st) {
    mem_set(4 * kScreen, ++c & 1 ? 0xFF : 0);
    benchmark::ClobberMemory();
  }
  set_bytes(st, 4 * kScreen);
}

// A square bar of range(0) pixels at x 64 + range(1): on byte boundaries, or (offset 3) with a
// masked byte at each edge.
int square_bytes(const benchmark::State& st) {
  return int(st.range(0) / 8 + (st.range(1) ? 1 : 0));
}
void Draw_Square(benchmark::State& st) {
  screen();
  const int side = int(st.range(0)), x = 64 + int(st.range(1));
  int c = 0;
  for (auto _ : st) tk::hsolidbarpxy(x, 100, x + side - 1, 100 + side - 1, ++c & 15);
  set_bytes(st, size_t(4 * side * square_bytes(st)));
  std::string label = "vs Mem_Square" + args(st, 2);
  if (st.range(1)) label += ", Draw_Square/" + std::to_string(side) + "/0";
  st.SetLabel(label);
}
void Mem_Square(benchmark::State& st) {
  screen();
  const int side = int(st.range(0)), n = square_bytes(st);
  int c = 0;
  for (auto _ : st) {
    mem_set_rows(8, 100, n, side, ++c & 1 ? 0xFF : 0);
    benchmark::ClobberMemory();
  }
  set_bytes(st, size_t(4 * side * n));
}

// 480 lines from x 3 to 636: partial bytes at both ends.
void Draw_HLines(benchmark::State& st) {
  screen();
  for (auto _ : st)
    for (int y = 0; y < 480; ++y) tk::hhline(3, y, 634, y & 15);
  set_bytes(st, 4 * kScreen);
  st.SetLabel("vs Mem_Lines");
}
// One full-height column of single pixels in each of the 80 byte columns.
void Draw_VLines(benchmark::State& st) {
  screen();
  for (auto _ : st)
    for (int x = 0; x < 640; x += 8) tk::hvline(x, 0, 480, x & 15);
  set_bytes(st, 4 * kScreen);  // 80 columns of 480 bytes a plane
  st.SetLabel("vs Mem_Lines");
}
void Mem_Lines(benchmark::State& st) {
  screen();
  for (auto _ : st) {
    mem_set(4 * kScreen, 0x5A);
    benchmark::ClobberMemory();
  }
  set_bytes(st, 4 * kScreen);
}

std::vector<uint8_t>& screen_image() {
  static std::vector<uint8_t> img(size_t(tk::himagesize(0, 0, 639, 479)));
  return img;
}

void Draw_GetImage(benchmark::State& st) {
  screen();
  auto& img = screen_image();
  for (auto _ : st) {
    tk::hgetimage(0, 0, 639, 479, img.data());
    benchmark::ClobberMemory();
  }
  set_bytes(st, 4 * kScreen);
  st.SetLabel("vs Mem_CopyOut");
}
void Draw_PutImage(benchmark::State& st) {
  screen();
  auto& img = screen_image();
  tk::hgetimage(0, 0, 639, 479, img.data());
  for (auto _ : st) tk::hputimage(0, 0, img.data());
  set_bytes(st, 4 * kScreen);
  st.SetLabel("vs Mem_CopyIn");
}
// 639 pixels taken at x 0 and put at x 1: every byte is shifted.
void Draw_PutImageShifted(benchmark::State& st) {
  screen();
  auto& img = screen_image();
  tk::hgetimage(0, 0, 638, 479, img.data());
  for (auto _ : st) tk::hputimage(1, 0, img.data());
  set_bytes(st, 4 * kScreen);
  st.SetLabel("vs Mem_CopyIn");
}
void Mem_CopyOut(benchmark::State& st) {
  screen();
  auto& img = screen_image();
  for (auto _ : st) {
    mem_copy(img.data() + 8, 4 * kScreen);
    benchmark::ClobberMemory();
  }
  set_bytes(st, 4 * kScreen);
}
void Mem_CopyIn(benchmark::State& st) {
  screen();
  auto& img = screen_image();
  for (auto _ : st) {
    mem_copy_in(img.data() + 8, 4 * kScreen);
    benchmark::ClobberMemory();
  }
  set_bytes(st, 4 * kScreen);
}

// A square image of range(0) pixels taken at x 64 and put at x 200 (the same bit offset, so
// each row is a copy) or at x 203 (every byte shifted).
void put_narrow(benchmark::State& st, int x) {
  screen();
  const int side = int(st.range(0));
  std::vector<uint8_t> img(size_t(tk::himagesize(64, 100, 64 + side - 1, 100 + side - 1)));
  tk::hgetimage(64, 100, 64 + side - 1, 100 + side - 1, img.data());
  for (auto _ : st) tk::hputimage(x, 200, img.data());
  set_bytes(st, size_t(4 * side * (side / 8)));
  st.SetLabel("vs Mem_CopyInNarrow" + args(st, 1));
}
void Draw_PutImageNarrow(benchmark::State& st) {
  put_narrow(st, 200);
}
void Draw_PutImageNarrowShifted(benchmark::State& st) {
  put_narrow(st, 203);
}
void Mem_CopyInNarrow(benchmark::State& st) {
  screen();
  const int side = int(st.range(0)), n = side / 8;
  std::vector<uint8_t> src(size_t(4 * side * n), 0x3C);
  for (auto _ : st) {
    const uint8_t* p = src.data();
    for (int k = 0; k < 4; ++k)
      for (int j = 0; j < side; ++j, p += n) std::memcpy(at(k, 200 + j, 25), p, size_t(n));
    benchmark::ClobberMemory();
  }
  set_bytes(st, size_t(4 * side * n));
}

// The help viewer's text area, 569 x 91 from (30, 335), scrolled up by 15 rows: bytes 3..74 of
// 76 lines move up, those of the 15 lines below are cleared.
constexpr size_t kScrollBytes = 4 * 91 * 72;

void Draw_Scroll(benchmark::State& st) {
  screen();
  for (auto _ : st) tk::hscrollpxy(30, 335, 598, 425, 15);
  set_bytes(st, kScrollBytes);
  st.SetLabel("vs Mem_ScrollInPlace");
}
// The least the scroll can do in place: one memmove of the moved lines' bytes and one memset of
// the band's in each plane.
void Mem_ScrollInPlace(benchmark::State& st) {
  screen();
  for (auto _ : st) {
    for (int k = 0; k < 4; ++k) {
      std::memmove(at(k, 335, 3), at(k, 350, 3), 75 * 80 + 72);
      std::memset(at(k, 411, 3), 0, 14 * 80 + 72);
    }
    benchmark::ClobberMemory();
  }
  set_bytes(st, kScrollBytes);
}

void squares(benchmark::internal::Benchmark* b) {
  for (int side : {8, 16, 32, 64, 120})
    for (int offset : {0, 3}) b->Args({side, offset});
}
void sides(benchmark::internal::Benchmark* b) {
  for (int side : {8, 16, 32, 64, 120}) b->Arg(side);
}

BENCHMARK(Draw_Bar);
BENCHMARK(Mem_Bar);
BENCHMARK(Draw_Square)->Apply(squares);
BENCHMARK(Mem_Square)->Apply(squares);
BENCHMARK(Draw_HLines);
BENCHMARK(Draw_VLines);
BENCHMARK(Mem_Lines);
BENCHMARK(Draw_GetImage);
BENCHMARK(Mem_CopyOut);
BENCHMARK(Draw_PutImage);
BENCHMARK(Draw_PutImageShifted);
BENCHMARK(Mem_CopyIn);
BENCHMARK(Draw_PutImageNarrow)->Apply(sides);
BENCHMARK(Draw_PutImageNarrowShifted)->Apply(sides);
BENCHMARK(Mem_CopyInNarrow)->Apply(sides);
BENCHMARK(Draw_Scroll);
BENCHMARK(Mem_ScrollInPlace);

}  // namespace

BENCHMARK_MAIN();
