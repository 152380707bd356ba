#pragma once
// The parallel ports: the BIOS data area's port words, the BIOS printer service (functions 0 and
// 2) and an endpoint behind each port (sim, sim:<socket>, usblp:<device>, file:<path>, none).
#include <cstdint>
#include <memory>

#include "pc/services.h"
#include "pc/settings.h"

namespace pc {

class Machine;

class Lpt {
 public:
  Lpt(Machine& m, const Settings& s);
  ~Lpt();
  void int17(Regs& r);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pc
