#pragma once
// The parallel ports: the BIOS data area's port words, the BIOS printer service (functions 0 and
// 2) and an endpoint behind each port (sim, sim:<socket>, usblp:<device>, file:<path>, none).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pc/services.h"
#include "pc/settings.h"

namespace pc {

class Machine;

class Lpt {
 public:
  Lpt(Machine& m, const Settings& s);
  ~Lpt();
  void int17(Regs& r);
  // A word command for the simulated printer (automation `sim`, tessasim's vocabulary): sent to
  // the first port whose endpoint is a simulator. false and *reply with the reason otherwise.
  bool control(std::string_view words, std::string* reply);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pc
