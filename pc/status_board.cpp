#include "pc/status_board.h"

#include <utility>

#include "pc/lpt/lpt.h"
#include "pc/machine.h"

namespace pc {

void StatusBoard::post(PrinterStatus status) {
  std::lock_guard<std::mutex> lock(mutex_);
  status_ = std::move(status);
}

std::optional<PrinterStatus> StatusBoard::read() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return status_;
}

void post_status(PrinterStatus status) {
  current().status_board().post(std::move(status));
}

PortEndpoint port_endpoint(int lpt) {
  const Lpt::Description d = current().lpt().describe(lpt);
  return {d.endpoint, d.simulated};
}

}  // namespace pc
