// Scan-out of a full 640 x 480 16-colour frame, beside a memcpy of the same output bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "pc/frontend/scanout.h"
#include "pc/machine.h"
#include "pc/services.h"

namespace {

void BM_ScanoutPlanar640x480(benchmark::State& state) {
  pc::Machine m(pc::Settings::parse("[clock]\nmode = virtual\n"));
  pc::CurrentMachine use(m);
  pc::Regs r;
  r.ax = 0x0012;
  pc::int10(r);
  // A busy picture, so that no plane byte pattern repeats for long.
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < 38400; ++i) pc::vram_plane(k)[i] = uint8_t(i * (k + 3) ^ (i >> 5));
  pc::Frame f;
  pc::scanout(m, f);
  for (auto _ : state) {
    pc::scanout(m, f);
    benchmark::DoNotOptimize(f.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 640 * 480 * 4);
  state.SetLabel("vs BM_MemcpyFrame640x480");
}
BENCHMARK(BM_ScanoutPlanar640x480);

void BM_ScanoutHercules640x400(benchmark::State& state) {
  pc::Machine m(pc::Settings::parse("[clock]\nmode = virtual\n[video]\nadapter = hercules\n"));
  pc::CurrentMachine use(m);
  static const uint8_t crtc[14] = {0x31, 0x28, 0x29, 0x08, 0x68, 0x02, 0x64,
                                   0x65, 0x02, 0x03, 0x02, 0x01, 0x00, 0x00};
  pc::outportb(0x3BF, 3);
  for (int i = 0; i < 14; ++i) pc::outportb(0x3B4, uint8_t(i)), pc::outportb(0x3B5, crtc[i]);
  pc::outportb(0x3B8, 0x0A);
  for (int i = 0; i < 0x8000; ++i) pc::vram_mono()[i] = uint8_t(i ^ (i >> 7));
  pc::Frame f;
  for (auto _ : state) {
    pc::scanout(m, f);
    benchmark::DoNotOptimize(f.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 640 * 400 * 4);
}
BENCHMARK(BM_ScanoutHercules640x400);

// The floor: copying the same number of output bytes.
void BM_MemcpyFrame640x480(benchmark::State& state) {
  std::vector<uint32_t> src(640 * 480, 0x00AA5500), dst(640 * 480);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), dst.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 640 * 480 * 4);
}
BENCHMARK(BM_MemcpyFrame640x480);

}  // namespace
