#include "pc/windows.h"

#include <cstdio>
#include <span>
#include <string>

#include "pc/lpt/endpoint.h"
#include "pc/lpt/lpt.h"
#include "pc/machine.h"
#include "pc/trace.h"

namespace pc {

namespace {
enum Call : uint16_t { kConnect = 13, kWrite = 14, kRead = 15, kDeviceId = 16, kRelease = 17 };
constexpr uint16_t kUnusable = 0x0800;
}  // namespace

Windows::Windows(Machine& m, const Settings& s) : m_(m) {
  std::string mode = lower(s.get("windows", "mode", "none"));
  if (mode == "standard")
    mode_ = Mode::standard;
  else if (mode == "enhanced")
    mode_ = Mode::enhanced;
  else if (mode != "none")
    std::fprintf(stderr, "inkpc: [windows] mode = %s: none, standard or enhanced; none taken\n",
                 mode.c_str());
  vxd_ = s.get_bool("windows", "vxd", true);
}

Windows::~Windows() {
  for (Port& p : ports_)
    if (p.ep) p.ep->channel_close();
}

void Windows::int2f(Regs& r) {
  switch (r.ax) {
    case 0x4680:  // real or standard mode installation check
      if (mode_ == Mode::standard) r.ax = 0;
      return;
    case 0x1600:  // enhanced mode installation check
      if (mode_ == Mode::enhanced)
        r.ax = 0x0A03;
      else
        r.set_al(0);
      return;
    case 0x1684: {  // API entry point of the virtual device in BX
      uint16_t off = 0;
      if (mode_ == Mode::enhanced && r.bx == 0x0003) off = kVpicdOff;
      if (mode_ == Mode::enhanced && vxd_ && r.bx == 0x302F) off = kPrinterOff;
      r.es = off ? kEntrySeg : 0;
      r.di = off;
      return;
    }
    default:
      return;
  }
}

void Windows::callfar(uint16_t seg, uint16_t off, Regs& r, void* esbx) {
  if (mode_ == Mode::enhanced && vxd_ && seg == kEntrySeg && off == kPrinterOff) {
    printer_device(r, static_cast<uint8_t*>(esbx));
    return;
  }
  // Nothing callable there (the interrupt controller's entry is kept, never called).
  r.cf = true;
}

void Windows::printer_device(Regs& r, uint8_t* buf) {
  uint16_t call = r.dx;
  uint16_t count = r.ax;
  int n = r.cx + 1;
  auto fail = [&r](uint16_t status) {
    r.ax = 0;
    r.dx = status;
    r.cf = true;
  };
  if (r.cx > 2) return fail(kUnusable);
  Port& p = ports_[r.cx];
  std::string tag = "bidi" + std::to_string(n);

  if (call == kConnect) {
    p.timeouts = {true, r.bx, r.di};
    if (!p.ep) {
      auto ep = m_.lpt().endpoint(n);
      if (!ep || !ep->channel_open()) return fail(util::kChannelPortError);
      p.ep = std::move(ep);
    }
    r.ax = 0;
    r.dx = p.ep->channel_status();
    r.cf = false;
    return;
  }
  if (call < kConnect || call > kRelease) return fail(kUnusable);
  if (!p.ep) return fail(kUnusable);  // not connected
  if (call == kRelease) {
    p.ep->channel_close();
    p.ep.reset();
    r.ax = 0;
    r.dx = 0;
    r.cf = false;
    return;
  }
  if (count && !buf) return fail(kUnusable);
  int moved = 0;
  if (call == kWrite)
    moved = p.ep->channel_write(buf, count);
  else if (call == kRead)
    moved = p.ep->channel_read(buf, count);
  else
    moved = p.ep->device_id(buf, count);
  moved = moved < 0 ? 0 : moved > count ? count : moved;
  m_.trace().bytes(tag + (call == kWrite ? " write" : " read"),
                   std::span<const uint8_t>(buf, size_t(moved)));
  r.ax = uint16_t(moved);
  r.dx = p.ep->channel_status();
  r.cf = false;
}

}  // namespace pc

namespace pc {
void int2f(Regs& r) {
  current().windows().int2f(r);
}
void callfar(uint16_t seg, uint16_t off, Regs& r, void* esbx) {
  current().windows().callfar(seg, off, r, esbx);
}
}  // namespace pc
