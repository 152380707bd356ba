// The detection as one sequence over the steps, run by a table of tries, pauses and failure
// codes: one table for the start-up, one for a new port.
#include "panel/printer/bidi.h"
#include "panel/printer/detect.h"
#include "panel/printer/ink.h"
#include "panel/printer/options.h"
#include "panel/printer/status.h"
#include "pc/services.h"

namespace panel {

namespace {

constexpr unsigned kStepPauseMs = 200;
constexpr unsigned kHeadsPauseMs = 1000;

enum class DetectStep { connect, port, device_id, heads, inklevel, options, select_dsa };

// How one detection step is run: its tries, its pauses and the code it leaves when it fails.
struct StepRule {
  DetectStep step;
  int tries;
  unsigned pause_each_ms;    // after every try
  unsigned pause_failed_ms;  // after every try that did not pass
  unsigned pause_after_ms;   // once, after the step
  int on_fail;               // code when the tries are used up; kOwnResult: the step's own result
  int on_busy;               // code when the last try found the channel busy; 0: none
  bool ends;                 // a failure ends the sequence
};
constexpr int kOwnResult = -1;

// The start-up: every step must pass, in this order, and the first failure is the code.
const StepRule kStartup[] = {
    {DetectStep::connect, 3, kStepPauseMs, 0, 0, kOwnResult, kOwnResult, true},
    {DetectStep::port, 1, 0, 0, 0, kOwnResult, kOwnResult, true},
    {DetectStep::device_id, 1, 0, 0, kStepPauseMs, kInitDeviceIdErr, kInitPrinterErr, true},
    {DetectStep::heads, 10, 0, kHeadsPauseMs, 0, kInitCommErr, kInitPrinterErr, true},
    {DetectStep::inklevel, 3, 0, kStepPauseMs, 0, kInitCommErr, kInitPrinterErr, true},
    {DetectStep::options, 3, 0, kStepPauseMs, 0, kInitCommErr, kInitPrinterErr, true},
    {DetectStep::select_dsa, 3, 0, kStepPauseMs, 0, kInitCommErr, kInitPrinterErr, true},
};

// A new port: after a connection every step runs, and the last failure is the status code.
const StepRule kNewPort[] = {
    {DetectStep::connect, 1, 0, 0, 0, kStatusNotReady, kStatusNotReady, true},
    {DetectStep::select_dsa, 3, 0, 0, kStepPauseMs, kStatusComm, kStatusComm, false},
    {DetectStep::device_id, 1, 0, 0, 0, kStatusUnknownId, 0, false},
    {DetectStep::options, 3, 0, 0, 0, kStatusComm, kStatusComm, false},
    {DetectStep::heads, 50, 0, kHeadsPauseMs, 0, kStatusComm, kStatusComm, false},
    {DetectStep::inklevel, 3, 0, 0, 0, kStatusComm, kStatusComm, false},
};

int run_step(DetectStep step) {
  switch (step) {
    case DetectStep::connect:
      return check_connect();
    case DetectStep::port:
      return check_port();
    case DetectStep::device_id:
      return check_deviceID();
    case DetectStep::heads:
      return check_heads();
    case DetectStep::inklevel:
      return check_inklevel();
    case DetectStep::options:
      return check_options();
    case DetectStep::select_dsa:
      return select_dsa();
  }
  return 0;
}

bool passed(DetectStep step, int r) {
  switch (step) {
    case DetectStep::connect:
      return r == 0;
    case DetectStep::port:
      return r == 0 || r == 2;  // paper out does not stop the start; the poll will show it
    case DetectStep::heads:
      return r >= 0 && r < kHeadsNoReply;
    default:
      return r == 1;
  }
}

template <int N>
int run_detection(const StepRule (&rules)[N]) {
  int code = 0;
  for (const StepRule& s : rules) {
    int r = 0;
    bool ok = false;
    for (int i = 0; i < s.tries && !ok; ++i) {
      r = run_step(s.step);
      ok = passed(s.step, r);
      if (s.pause_each_ms) pc::delay(s.pause_each_ms);
      if (!ok && s.pause_failed_ms) pc::delay(s.pause_failed_ms);
    }
    if (s.pause_after_ms) pc::delay(s.pause_after_ms);
    if (ok) continue;
    const int rule = r == kExchangeBusy ? s.on_busy : s.on_fail;
    const int failure = rule == kOwnResult ? r : rule;
    if (failure == 0) continue;
    code = failure;
    if (s.ends) break;
  }
  return code;
}

}  // namespace

int detect_printer() {
  return run_detection(kStartup);
}

int detect_new_port() {
  return run_detection(kNewPort);
}

}  // namespace panel
