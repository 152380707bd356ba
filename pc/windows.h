#pragma once
// Windows as a DOS program sees it from a DOS box: the multiplex interrupt's answers and the
// printer-port virtual device's API entry point, per the [windows] settings.
#include <array>
#include <cstdint>
#include <memory>

#include "pc/services.h"
#include "pc/settings.h"

namespace pc {

class Machine;
class Endpoint;

class Windows {
 public:
  enum class Mode { none, standard, enhanced };
  // Entry points handed out by 1684h (opaque far addresses for callfar).
  static constexpr uint16_t kEntrySeg = 0xF000;
  static constexpr uint16_t kVpicdOff = 0x0003;
  static constexpr uint16_t kPrinterOff = 0x302F;

  Windows(Machine& m, const Settings& s);
  ~Windows();
  void int2f(Regs& r);
  void callfar(uint16_t seg, uint16_t off, Regs& r, void* esbx);

  Mode mode() const { return mode_; }
  bool vxd() const { return vxd_; }
  // The time-outs (seconds) of the last connect on LPTn through the virtual device.
  struct Timeouts {
    bool set = false;
    uint16_t first = 0, second = 0;
  };
  Timeouts timeouts(int n) const { return n >= 1 && n <= 3 ? ports_[n - 1].timeouts : Timeouts{}; }

 private:
  struct Port {
    std::shared_ptr<Endpoint> ep;  // held from connect to release
    Timeouts timeouts;
  };
  Machine& m_;
  Mode mode_ = Mode::none;
  bool vxd_ = true;
  std::array<Port, 3> ports_;

  void printer_device(Regs& r, uint8_t* buf);
};

}  // namespace pc
