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
bool Dos::resolve(const std::string&, std::string*) const { return false; }
void Dos::add_device(const std::string&, DeviceFactory) {}
}  // namespace pc
