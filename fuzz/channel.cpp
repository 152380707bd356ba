// Fuzz target: the channel layer against a printer and a driver that answer garbage. The input
// steers both: fault words for the simulated printer (garbled, short and late replies, busy,
// port errors, status packets) and every answer of a scripted device (status words, byte counts,
// reply bytes, failing calls). The layer must stay inside its buffers, never leave a device open
// after an exchange, and never hang.
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fuzz/input.h"
#include "fuzz/machine.h"
#include "fuzz/temp_drive.h"
#include "panel/printer/bidi.h"
#include "panel/printer/exchange.h"
#include "pc/dos/device.h"
#include "pc/dos/dos.h"
#include "pc/lpt/endpoint.h"
#include "pc/lpt/lpt.h"
#include "pc/machine.h"
#include "pc/runtime.h"

namespace fuzz_channel {

namespace {

const std::filesystem::path& drive() {
  static const fuzz_support::TempDrive folder("bidi");
  static const bool staged = [] {
    std::ofstream(folder.root() / "CONFIG.SYS", std::ios::binary)
        << "DEVICE=C:\\QX2740\\PORTLINK.SYS\r\n";
    std::ofstream(folder.root() / "QX2740" / "PORTLINK.SYS", std::ios::binary) << "driver";
    return true;
  }();
  (void)staged;
  return folder.root();
}

using fuzz_support::Input;

struct Opens {
  int open = 0;
};

class GarbledHandle final : public pc::DeviceHandle {
 public:
  GarbledHandle(Input& in, Opens& o) : in_(in), o_(o) { ++o_.open; }
  ~GarbledHandle() override { --o_.open; }
  int read(uint8_t* buf, size_t n) override {
    uint8_t k = in_.byte();
    if (k == 0xFF) return -1;
    size_t got = n ? k % (n + 1) : 0;
    for (size_t i = 0; i < got; ++i) buf[i] = in_.byte();
    return int(got);
  }
  int write(const uint8_t*, size_t n) override {
    uint8_t k = in_.byte();
    return k == 0xFF ? -1 : int(n ? k % (n + 1) : 0);
  }
  bool set_info(uint16_t info) override {
    return in_.byte() != 0xFF && DeviceHandle::set_info(info);
  }
  int ioctl_read(uint8_t* buf, size_t n) override {
    uint8_t k = in_.byte();
    if (k == 0xFF || n < 2) return -1;
    // The status word the layer cares about most, or anything at all.
    static const uint16_t kWords[] = {0x8000, 0x8002, 0x8004, 0x8400, 0x1000, 0x0800};
    uint16_t st = k < 0xC0 ? kWords[k % 6] : in_.word();
    buf[0] = uint8_t(st);
    buf[1] = uint8_t(st >> 8);
    return 2;
  }
  int ioctl_write(const uint8_t*, size_t n) override { return in_.byte() == 0xFF ? -1 : int(n); }

 private:
  Input& in_;
  Opens& o_;
};

const char* const kWords[] = {
    "reply garbled", "reply short",   "reply none",     "reply normal",     "reply late 3",
    "reply late 12", "busy on",       "busy off",       "port-error on",    "port-error off",
    "not-ready on",  "not-ready off", "error 04",       "error clear",      "power-cycle",
    "paper out",     "paper in",      "cartridge none", "cartridge colour", "ink 9 1 2 3",
};
const char* const kPorts[] = {"BIDI1", "BIDI2", "BIDI3", "BIDIF", "BIDI9"};

// The input of the moment, for the BIDIF device the machines were given once.
Input* g_input = nullptr;
Opens* g_opens = nullptr;

// One machine for each Windows mode, built on the first input and kept.
pc::Machine& machine(bool windows) {
  static auto build = [](bool enhanced) {
    pc::Settings s = pc::Settings::parse(
        std::string("[clock]\nmode = virtual\n[video]\nadapter = none\n[lpt1]\nendpoint = sim\n") +
        "[lpt2]\nendpoint = sim\n[windows]\nmode = " + (enhanced ? "enhanced" : "none") +
        "\n[drive.C]\npath = " + drive().string() + "\n");
    auto m = std::make_unique<pc::Machine>(s);
    m->runtime().set_stderr_echo(false);
    m->dos().add_device("BIDIF",
                        [] { return std::make_unique<GarbledHandle>(*g_input, *g_opens); });
    return m;
  };
  static const std::unique_ptr<pc::Machine> kMachines[2] = {build(false), build(true)};
  return *kMachines[windows];
}

// Puts back what an input may leave, before its input and counters go: fresh printers behind
// the ports (their faults and replies are state), no open DOS handle, no connection through the
// virtual device.
void reset(pc::Machine& m) {
  for (int n = 1; n <= 2; ++n) {
    std::string err;
    m.lpt().set_endpoint(n, pc::make_endpoint("sim", "", &err));
  }
  fuzz_support::close_program_handles();
  pc::Regs r;
  r.ax = 0x1684;
  r.bx = 0x302F;
  pc::int2f(r);
  for (uint16_t p = 0; p < 3 && (r.es || r.di); ++p) {
    pc::Regs c;
    c.dx = 17;  // release
    c.cx = p;
    pc::callfar(r.es, r.di, c);
  }
  panel::reset_channel();
}

}  // namespace

// One input; false when a property does not hold.
bool one(const uint8_t* data, size_t size) {
  Input in{data, size};
  Opens opens;
  g_input = &in;
  g_opens = &opens;
  const bool windows = in.byte() & 1;
  pc::Machine& m = machine(windows);
  pc::CurrentMachine use(m);
  struct AtEnd {
    pc::Machine& m;
    ~AtEnd() { reset(m); }
  } at_end{m};
  panel::reset_channel();
  std::strcpy(panel::port, "BIDI1");
  std::string reply;
  m.lpt().control("seed " + std::to_string(1 + in.byte()), &reply);

  for (int step = 0; step < 64 && in.n; ++step) {
    switch (in.byte() % 4) {
      case 0:
        m.lpt().control(kWords[in.byte() % (sizeof kWords / sizeof *kWords)], &reply);
        break;
      case 1:
        std::strcpy(panel::port, kPorts[in.byte() % 5]);
        break;
      case 2: {
        uint8_t request[200];
        int length = in.byte() % 201;
        for (int i = 0; i < length; ++i) request[i] = in.byte();
        int tries = in.byte() % 16;
        int r = panel::bidi_exchange(request, length, tries, in.byte() & 1 ? 200 : 0);
        if (r != 0 && r != 1 && r != 99) return false;
        if (panel::nBytes < 0 || panel::nBytes > 200) return false;
        if (r == 1 && (panel::nBytes < 1 || panel::nBytes > 100)) return false;
        if (opens.open != 0) return false;  // the exchange always releases
        break;
      }
      default: {
        // Raw operations with whatever handle and count the input gives.
        uint16_t st = in.word();
        int16_t h = panel::_BiDiConnect(panel::port, &st);
        for (int k = in.byte() % 6; k > 0; --k) {
          int16_t count = int16_t(in.byte() % 201);
          int16_t handle = in.byte() < 0x20 ? int16_t(in.word()) : h;
          int16_t n = 0;
          switch (in.byte() % 4) {
            case 0:
              n = panel::_BiDiWrite(handle, panel::buffer, count, &st);
              break;
            case 1:
              n = panel::_BiDiRead(handle, panel::buffer, count, &st);
              break;
            case 2:
              n = panel::_BiDiReadDeviceID(handle, panel::buffer, count, &st);
              break;
            default:
              n = panel::_BiDiWriteRead(handle, panel::buffer, count, &st);
              break;
          }
          if (n < 0 || n > count) return false;
        }
        panel::_BiDiRelease(h, &st);
        if (opens.open != 0) return false;
        break;
      }
    }
  }
  return true;
}

}  // namespace fuzz_channel

#ifndef INK_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_channel::one(data, size)) __builtin_trap();
  return 0;
}
#endif
