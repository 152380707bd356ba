#pragma once
// The status board: where a program posts what it knows of its printer after each poll, for a
// front-end to give to the outside (a status API, metrics). The program writes on its own
// thread, a front-end reads from any; nothing here names a program, a front-end or a host type,
// so the programs may include it as they include services.h.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pc {

struct PrinterStatus {
  std::string json;      // the program's status object, one line of JSON
  int port = 0;          // LPT 1-3
  std::string endpoint;  // what stands behind the port ("sim", "usb:/dev/usb/lp0", ...)
  int code = 0;          // the status code and its text
  std::string text;
  bool ready = false;
  std::string cartridge;  // "" while it is not known
  struct Ink {
    std::string name;  // "black", "cyan", ...
    int level = 0;
  };
  std::vector<Ink> ink;       // every level the printer reported, none before it did
  int64_t last_success = 0;   // Unix seconds of the last poll that succeeded; 0 none yet
  uint64_t failed_polls = 0;  // since the program started
};

class StatusBoard {
 public:
  StatusBoard() = default;
  ~StatusBoard();
  StatusBoard(const StatusBoard&) = delete;
  StatusBoard& operator=(const StatusBoard&) = delete;

  void post(PrinterStatus status);
  // The last status posted; nothing before the first.
  std::optional<PrinterStatus> read() const;

 private:
  mutable std::mutex mutex_;
  std::optional<PrinterStatus> status_;
};

// Posts on the current machine's board, which becomes the one served_status reads.
void post_status(PrinterStatus status);
// What the program that posted last has on its board, from any thread, for a server that
// serves the process's program; nothing before a post or once that machine is gone.
std::optional<PrinterStatus> served_status();

// What stands behind printer port lpt, as a report names it.
struct PortEndpoint {
  std::string endpoint;
  bool simulated = false;
};
PortEndpoint port_endpoint(int lpt);

}  // namespace pc
