// The detection as one sequence over the steps, run by a table of tries, pauses and failure
// codes: one table for the start-up, one for a new port, one for the status poll. The start-up
// waits out every pause; the other two repeat a detection while the panel is in use, so input
// may end their waits (wait.h), which ends the sequence.
#include "panel/printer/bidi.h"
#include "panel/printer/detect.h"
#include "panel/printer/exchange.h"
#include "panel/printer/ink.h"
#include "panel/printer/options.h"
#include "panel/printer/state.h"
#include "panel/printer/status.h"
#include "panel/printer/wait.h"

namespace panel {

namespace {

constexpr unsigned kStepPauseMs = 200;
constexpr unsigned kHeadsPauseMs = 1000;
constexpr unsigned kPacketPauseMs = 500;  // between the poll's cartridge queries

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
constexpr int kBusyEnds = -2;  // a busy channel ends the sequence at once, with no code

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

// The poll: the steps whose known-flag is still 0, the first failure ending it.
const StepRule kPoll[] = {
    {DetectStep::select_dsa, 50, 0, 0, kStepPauseMs, kStatusComm, kBusyEnds, true},
    {DetectStep::device_id, 1, 0, 0, kStepPauseMs, kStatusUnknownId, kBusyEnds, true},
    {DetectStep::options, 3, 0, 0, 0, kStatusComm, kBusyEnds, true},
    {DetectStep::heads, 20, 0, kPacketPauseMs, 0, kStatusComm, kBusyEnds, true},
    {DetectStep::inklevel, 3, 0, 0, 0, kStatusComm, kBusyEnds, true},
};

// The flag a step sets once it has passed; nullptr for the steps that keep none.
const int16_t* known_flag(DetectStep step) {
  switch (step) {
    case DetectStep::device_id:
      return &ID_KNOWN;
    case DetectStep::heads:
      return &CARTDETECT;
    case DetectStep::inklevel:
      return &INKDETECT;
    case DetectStep::options:
      return &OPT_KNOWN;
    case DetectStep::select_dsa:
      return &SELECT_DSA;
    default:
      return nullptr;
  }
}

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

// A pause of the sequence; false when input ended it.
bool pause(unsigned ms) {
  return !ms || link_pause(ms);
}

template <int N>
Detection run_detection(const StepRule (&rules)[N], bool only_missing) {
  Detection d;
  for (const StepRule& s : rules) {
    const int16_t* flag = known_flag(s.step);
    if (only_missing && flag && *flag == 1) continue;
    int r = 0;
    bool ok = false;
    step_begins();
    for (int i = 0; i < s.tries && !ok && !waits_broken(); ++i) {
      r = run_step(s.step);
      ok = passed(s.step, r);
      if (r == kExchangeBusy && s.on_busy == kBusyEnds) break;
      if (!pause(s.pause_each_ms) || (!ok && !pause(s.pause_failed_ms))) break;
    }
    if (r == kExchangeBusy && s.on_busy == kBusyEnds) {
      d.busy = true;
      break;
    }
    // Input that ended a wait ends the sequence: the step it cut short failed when the printer
    // had its moment to answer, else it was not tried and stays missing.
    if (waits_broken() && !ok && !broken_after_no_reply()) {
      d.broken = true;
      break;
    }
    if (!waits_broken()) pause(s.pause_after_ms);
    if (!ok) {
      const int rule = r == kExchangeBusy ? s.on_busy : s.on_fail;
      const int failure = rule == kOwnResult ? r : rule;
      if (failure != 0) {
        d.code = failure;
        if (s.ends) break;
      }
    }
    if (waits_broken()) {
      d.broken = true;
      break;
    }
  }
  return d;
}

}  // namespace

bool poll_detection_missing() {
  for (const StepRule& r : kPoll)
    if (const int16_t* flag = known_flag(r.step); flag && *flag == 0) return true;
  return false;
}

int detect_printer() {
  const int code = run_detection(kStartup, false).code;
  STATUS = int16_t(detection_status(code));
  note_poll(code == 0 ? PollOutcome::succeeded : PollOutcome::failed);
  return code;
}

int detect_new_port() {
  InterruptibleWaits waits;
  const int code = run_detection(kNewPort, false).code;
  STATUS = int16_t(code);
  note_poll(code == 0 ? PollOutcome::succeeded : PollOutcome::failed);
  return code;
}

Detection detect_missing() {
  InterruptibleWaits waits;
  return run_detection(kPoll, true);
}

}  // namespace panel
