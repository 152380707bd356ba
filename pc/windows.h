#pragma once
// Windows as a DOS program sees it from a DOS box: the multiplex interrupt's answers and the
// printer-port virtual device's API entry point, per the [windows] settings.
#include <cstdint>

#include "pc/services.h"
#include "pc/settings.h"

namespace pc {

class Machine;

class Windows {
 public:
  Windows(Machine& m, const Settings& s);
  void int2f(Regs& r);
  void callfar(uint16_t seg, uint16_t off, Regs& r, void* esbx);

 private:
  Machine& m_;
};

}  // namespace pc
