// Interruptible waits look for input every slice, so a key is seen within one slice of arriving.
#include "panel/printer/wait.h"

#include <algorithm>

#include "pc/services.h"

namespace panel {

namespace {

constexpr unsigned kSliceMs = 15;
constexpr unsigned kPrinterMomentMs = 150;

bool (*breaker)() = nullptr;
int depth = 0;
bool broken = false;
bool unanswered = false;  // a request of the step has had its moment without a reply
bool broken_failed = false;
unsigned reply_ms = 0;  // the current request's wait so far

bool pause(unsigned ms, bool for_reply) {
  if (depth == 0 || !breaker) {
    pc::delay(ms);
    return true;
  }
  while (!broken && ms > 0) {
    if ((!for_reply || unanswered) && breaker()) {
      broken = true;
      broken_failed = unanswered;
      break;
    }
    const unsigned slice = std::min(ms, kSliceMs);
    pc::delay(slice);
    ms -= slice;
    if (for_reply && (reply_ms += slice) >= kPrinterMomentMs) unanswered = true;
  }
  return !broken;
}

}  // namespace

void set_wait_breaker(bool (*input_waiting)()) {
  breaker = input_waiting;
}

InterruptibleWaits::InterruptibleWaits() {
  if (depth++ == 0) broken = broken_failed = unanswered = false, reply_ms = 0;
}

InterruptibleWaits::~InterruptibleWaits() {
  --depth;
}

void step_begins() {
  unanswered = false;
}

bool link_pause(unsigned ms) {
  return pause(ms, false);
}

void reply_wait_begins() {
  reply_ms = 0;
}

bool reply_pause(unsigned ms) {
  return pause(ms, true);
}

void reply_missed() {
  unanswered = true;
}

bool waits_broken() {
  return depth > 0 && broken;
}

bool broken_after_no_reply() {
  return waits_broken() && broken_failed;
}

void reset_waits() {
  breaker = nullptr;
  depth = 0;
  broken = broken_failed = unanswered = false;
  reply_ms = 0;
}

}  // namespace panel
