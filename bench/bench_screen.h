#pragma once
// The machine the drawing benchmarks run on, and the plain memory work each case is measured
// beside. A case names its baselines in its label ("vs Mem_Bar, Draw_Square/16/0");
// bench/ratios.py pairs them up.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "pc/machine.h"
#include "pc/services.h"
#include "toolkit/display/driver.h"
#include "toolkit/display/image.h"
#include "toolkit/display/surface.h"
#include "toolkit/display/text.h"

namespace benchscreen {

// One machine for the whole run, started in the VGA mode as the panel starts it.
inline void screen() {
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

inline void set_bytes(benchmark::State& st, size_t per_iteration) {
  st.SetBytesProcessed(int64_t(st.iterations() * per_iteration));
}
// "/a/b" for a case's first n arguments, as the case names show them.
inline std::string args(const benchmark::State& st, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "/" + std::to_string(st.range(i));
  return s;
}

// Line y of plane k, from byte b.
inline uint8_t* at(int k, int y, int b) {
  return pc::vram_plane(k) + y * 80 + b;
}

// memset of n whole bytes on `rows` lines from (b, y) in every plane, line by line: what a bar
// of those bytes must at least do.
inline void mem_set_rows(int b, int y, int n, int rows, int v) {
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < rows; ++j) std::memset(at(k, y + j, b), v, size_t(n));
}

}  // namespace benchscreen
