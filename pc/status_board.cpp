#include "pc/status_board.h"

#include <utility>

#include "pc/lpt/lpt.h"
#include "pc/machine.h"

namespace pc {

namespace {
// The board served_status reads; cleared by that board's end under the same lock, so that a
// server thread never reads a board whose machine is gone.
std::mutex g_served_mutex;
const StatusBoard* g_served = nullptr;
}  // namespace

StatusBoard::~StatusBoard() {
  std::lock_guard<std::mutex> lock(g_served_mutex);
  if (g_served == this) g_served = nullptr;
}

void StatusBoard::post(PrinterStatus status) {
  std::lock_guard<std::mutex> lock(mutex_);
  status_ = std::move(status);
}

std::optional<PrinterStatus> StatusBoard::read() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return status_;
}

void post_status(PrinterStatus status) {
  StatusBoard& board = current().status_board();
  board.post(std::move(status));
  std::lock_guard<std::mutex> lock(g_served_mutex);
  g_served = &board;
}

std::optional<PrinterStatus> served_status() {
  std::lock_guard<std::mutex> lock(g_served_mutex);
  return g_served ? g_served->read() : std::nullopt;
}

PortEndpoint port_endpoint(int lpt) {
  const Lpt::Description d = current().lpt().describe(lpt);
  return {d.endpoint, d.simulated};
}

}  // namespace pc
