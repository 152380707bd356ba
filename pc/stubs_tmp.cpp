// Temporary placeholders so the tree links while the devices are written; each owner deletes its
// part of this file when its device lands.
#include "pc/clock.h"
#include "pc/dos/dos.h"
#include "pc/keyboard.h"
#include "pc/lpt/lpt.h"
#include "pc/machine.h"
#include "pc/runtime.h"
#include "pc/trace.h"
#include "pc/video.h"
#include "pc/windows.h"

namespace pc {
// --- dos (pc/dos)
struct Dos::Impl {};
Dos::Dos(Machine&, const Settings&) {}
Dos::~Dos() = default;
void Dos::int21(Regs& r, void*) { r.cf = true; r.ax = 1; }
void int21(Regs& r, void* dsdx) { current().dos().int21(r, dsdx); }
// --- lpt (pc/lpt)
struct Lpt::Impl {};
Lpt::Lpt(Machine&, const Settings&) {}
Lpt::~Lpt() = default;
void Lpt::int17(Regs& r) { r.set_ah(0x30); }
bool Lpt::control(std::string_view, std::string* reply) {
  if (reply) *reply = "no simulated printer";
  return false;
}
void int17(Regs& r) { current().lpt().int17(r); }
// --- windows
Windows::Windows(Machine& m, const Settings&) : m_(m) {}
void Windows::int2f(Regs&) {}
void Windows::callfar(uint16_t, uint16_t, Regs& r, void*) { r.cf = true; }
void int2f(Regs& r) { current().windows().int2f(r); }
void callfar(uint16_t seg, uint16_t off, Regs& r, void* esbx) {
  current().windows().callfar(seg, off, r, esbx);
}
}  // namespace pc
