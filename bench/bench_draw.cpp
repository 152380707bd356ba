// Drawing primitives against a memset or memcpy of the same display bytes, in the same run.
// Each Draw_* case has a Mem_* case of equal byte count; compare their times.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/services.h"
#include "toolkit/display/driver.h"
#include "toolkit/display/image.h"
#include "toolkit/display/surface.h"
#include "toolkit/display/text.h"

namespace {

// One machine for the whole run, started in the VGA mode as the panel starts it.
void screen() {
  static std::unique_ptr<pc::Machine> machine;
  static std::unique_ptr<pc::CurrentMachine> use;
  if (machine) return;
  machine = std::make_unique<pc::Machine>(pc::Settings::parse(
      "[clock]\nmode = virtual\n[display]\nfrontend = headless\n[video]\nadapter = vga\n"));
  use = std::make_unique<pc::CurrentMachine>(*machine);
  tk::linkhan(tk::_stdhan_HGCEGA_all_link);
  tk::inithan(tk::initstdhan, 0, nullptr, tk::_ENGMD1_font);
  tk::selecthan(tk::_all_select, tk::_autoselect(tk::_hanmode));
}

constexpr size_t kScreen = 80 * 480;  // bytes of one plane

void set_bytes(benchmark::State& st, size_t per_iteration) {
  st.SetBytesProcessed(int64_t(st.iterations() * per_iteration));
}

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

// 480 lines from x 3 to 636: partial bytes at both ends.
void Draw_HLines(benchmark::State& st) {
  screen();
  for (auto _ : st)
    for (int y = 0; y < 480; ++y) tk::hhline(3, y, 634, y & 15);
  set_bytes(st, 4 * kScreen);
}
void Draw_VLines(benchmark::State& st) {
  screen();
  for (auto _ : st)
    for (int x = 0; x < 640; x += 8) tk::hvline(x, 0, 480, x & 15);
  set_bytes(st, 4 * kScreen);  // 80 lines of 480 bytes a plane
}
void Mem_Lines(benchmark::State& st) {
  screen();
  for (auto _ : st) {
    mem_set(4 * kScreen, 0x5A);
    benchmark::ClobberMemory();
  }
  set_bytes(st, 4 * kScreen);
}

const std::string& line80() {
  static const std::string s = [] {
    std::string t;
    for (int i = 0; i < 80; ++i) t += char('!' + i % 90);
    return t;
  }();
  return s;
}

void Draw_Text80(benchmark::State& st) {
  screen();
  tk::hsetoutputmode(&tk::_putfont16);
  for (auto _ : st) tk::hputspxy(0, 100, line80().c_str());
  set_bytes(st, 4 * 80 * 16);
}
void Draw_Text80Transparent(benchmark::State& st) {
  screen();
  tk::hsetoutputmode(&tk::_putORfont16);
  for (auto _ : st) tk::hputspxy(0, 100, line80().c_str());
  tk::hsetoutputmode(&tk::_putfont16);
  set_bytes(st, 4 * 80 * 16);
}
void Draw_Text80Magnified1x2(benchmark::State& st) {
  screen();
  tk::hsetoutputmode(&tk::_putORfontx16);
  tk::hsetenlarge(1, 2);
  for (auto _ : st) tk::hputspxy(0, 100, line80().c_str());
  tk::hsetenlarge(1, 1);
  tk::hsetoutputmode(&tk::_putfont16);
  set_bytes(st, 4 * 80 * 32);
}
void Mem_Text80(benchmark::State& st) {
  screen();
  for (auto _ : st) {
    mem_set(4 * 80 * 16, 0x3C);
    benchmark::ClobberMemory();
  }
  set_bytes(st, 4 * 80 * 16);
}
void Mem_Text80x2(benchmark::State& st) {
  screen();
  for (auto _ : st) {
    mem_set(4 * 80 * 32, 0x3C);
    benchmark::ClobberMemory();
  }
  set_bytes(st, 4 * 80 * 32);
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
}
void Draw_PutImage(benchmark::State& st) {
  screen();
  auto& img = screen_image();
  tk::hgetimage(0, 0, 639, 479, img.data());
  for (auto _ : st) tk::hputimage(0, 0, img.data());
  set_bytes(st, 4 * kScreen);
}
// 639 pixels taken at x 0 and put at x 1: every byte is shifted.
void Draw_PutImageShifted(benchmark::State& st) {
  screen();
  auto& img = screen_image();
  tk::hgetimage(0, 0, 638, 479, img.data());
  for (auto _ : st) tk::hputimage(1, 0, img.data());
  set_bytes(st, 4 * kScreen);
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

// The help viewer's text area, 569 x 91 from (30, 335), scrolled by 15 rows.
constexpr size_t kScrollBytes = 4 * 91 * 72;  // bytes 3..74 of 91 lines, four planes

void Draw_Scroll(benchmark::State& st) {
  screen();
  for (auto _ : st) tk::hscrollpxy(30, 335, 598, 425, 15);
  set_bytes(st, kScrollBytes);
}
void Mem_Scroll(benchmark::State& st) {
  screen();
  static std::vector<uint8_t> buf(kScrollBytes);
  for (auto _ : st) {
    mem_copy(buf.data(), kScrollBytes);
    benchmark::ClobberMemory();
  }
  set_bytes(st, kScrollBytes);
}

BENCHMARK(Draw_Bar);
BENCHMARK(Mem_Bar);
BENCHMARK(Draw_HLines);
BENCHMARK(Draw_VLines);
BENCHMARK(Mem_Lines);
BENCHMARK(Draw_Text80);
BENCHMARK(Draw_Text80Transparent);
BENCHMARK(Mem_Text80);
BENCHMARK(Draw_Text80Magnified1x2);
BENCHMARK(Mem_Text80x2);
BENCHMARK(Draw_GetImage);
BENCHMARK(Mem_CopyOut);
BENCHMARK(Draw_PutImage);
BENCHMARK(Draw_PutImageShifted);
BENCHMARK(Mem_CopyIn);
BENCHMARK(Draw_Scroll);
BENCHMARK(Mem_Scroll);

}  // namespace

BENCHMARK_MAIN();
