#pragma once
// The parallel ports: the BIOS data area's port words, the BIOS printer service (functions 0 and
// 2) and an endpoint behind each port (sim, sim:<socket>, usblp:<device>, file:<path>, none).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "pc/services.h"
#include "pc/settings.h"

namespace pc {

class Machine;
class Endpoint;

class Lpt {
 public:
  static constexpr uint16_t kPortAddress[3] = {0x378, 0x278, 0x3BC};

  Lpt(Machine& m, const Settings& s);
  ~Lpt();
  void int17(Regs& r);
  // A word command for the simulated printer (automation `sim`, tessasim's vocabulary): sent to
  // the first port whose endpoint is a simulator. false and *reply with the reason otherwise.
  bool control(std::string_view words, std::string* reply);

  // The endpoint of LPTn (n = 1-3); nullptr for a port that is not there. Shared, so that an
  // open device handle keeps it alive until it is closed.
  std::shared_ptr<Endpoint> endpoint(int n) const;
  // What stands behind LPTn, for a program's report: the endpoint as the settings name it
  // ("sim", "sim:/run/tessasim/sock", "usblp:/dev/usb/lp0", "file:/path", "none"), whether it
  // is a simulated printer (in this process or a tessasim daemon), and why the port was left
  // out when its endpoint could not be made ("" otherwise).
  struct Description {
    std::string endpoint;
    bool simulated = false;
    std::string problem;
  };
  Description describe(int n) const;
  // Puts another endpoint behind LPTn (tests); nullptr removes the port. Sets the port word.
  void set_endpoint(int n, std::shared_ptr<Endpoint> ep);
  // A program with a screen is told when a USB printer's port stops reaching it ("LPT1: no
  // printer: ..."), once each time it does; a tool says it in its own words.
  void report_link_problems(std::function<void(const std::string&)> report);
  // Problems with the [lpt1..3] and [sim] settings, one a line ("" when there were none).
  const std::string& setup_errors() const;
  // Whether some of them are [sim] state words the simulated printer refused (the others are
  // endpoints that could not be made, each port left out).
  bool state_errors() const;

  // PORTLINK.SYS: whether it was loaded at machine start, and the time-outs (in ticks) last sent
  // to each of its devices with IOCTL 4403h.
  bool driver_loaded() const;
  struct Timeouts {
    bool set = false;
    uint16_t first = 0, second = 0;
  };
  Timeouts timeouts(int n) const;
  void note_timeouts(int n, uint16_t first, uint16_t second);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pc
