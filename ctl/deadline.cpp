// The breaker reads the machine clock itself, without the DOS services' clock reads that move a
// virtual clock on: a bound that is watched must not make the time it watches pass.
#include "ctl/deadline.h"

#include <csignal>
#include <cstdint>

#include "ctl/link.h"
#include "panel/printer/exchange.h"
#include "pc/clock.h"
#include "pc/machine.h"

namespace ctl {

namespace {

volatile std::sig_atomic_t stop = 0;
uint64_t deadline_ms = 0;
long bound_seconds = 0;

bool passed() {
  return stop || pc::current().clock().now_ms() >= deadline_ms;
}

}  // namespace

Bound::Bound(long seconds) {
  bound_seconds = seconds;
  deadline_ms = pc::current().clock().now_ms() + uint64_t(seconds) * 1000;
  panel::set_wait_breaker(passed);
}

Bound::~Bound() {
  panel::set_wait_breaker(nullptr);
}

bool cut_short() {
  return panel::waits_broken();
}

Failure timeout_failure() {
  const char* name = panel::unanswered_exchange();
  const std::string within = " within " + std::to_string(bound_seconds) + " s";
  std::string why = name ? "no answer to the " + std::string(name) + within
                         : "the printer did not finish the command" + within;
  if (const std::string problem = port_problem(); !problem.empty()) why += " (" + problem + ")";
  return {kExitNotReady, "timeout", on_port(why)};
}

void note_stop_signal() {
  stop = 1;
}

bool stop_signalled() {
  return stop != 0;
}

void clear_stop_signal() {
  stop = 0;
}

}  // namespace ctl
