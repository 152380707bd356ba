// The status poll: BIOS port status, the status packets the printer sends unasked, the detection
// steps still missing. What shows the outcome (the panel's status box and ink gauge, a line of
// inkctl's) is its caller's.
#include "panel/printer/status.h"

#include <iterator>

#include "panel/printer/bidi.h"
#include "panel/printer/detect.h"
#include "panel/printer/exchange.h"
#include "panel/printer/state.h"
#include "pc/services.h"

namespace panel {

const char* const MSG_Printer_Status[16] = {
    " Printer is Ready   ", " Printer not Ready  ", "    Out of paper    ", "     Paper jam      ",
    " No print cartridge ", "  Change cartridge  ", " Printer is Offline ", "   Address Error    ",
    " Motorola Exception ", "   Never Error      ", "   Carrier Stall    ", "    NVRAM Error     ",
    "  Print Incomplete  ", " S/W Detected Error ", " Communication Error", " Unknown Printer ID ",
};
const int Delay_time = 2;

namespace {

constexpr unsigned kExchangePauseMs = 15;
constexpr unsigned kPacketPauseMs = 500;
constexpr int16_t kDrainChunk = 200;  // each read overwrites the last: the last packet counts

// The last 1 from check_status came from the channel's state, not from a packet: only that kind
// is worth reading again.
bool channel_not_ready = false;

void (*show_status)() = nullptr;
void (*poll_done)() = nullptr;
PollRecord record;

void show() {
  if (show_status) show_status();
}

// An error flag with an error byte the printer documents nowhere (or none at all): the printer
// is in some error state, and "not ready" is all the panel can honestly say.
constexpr int kStatusUndefined = kStatusNotReady;

int error_status(uint8_t e) {
  if (e >= 1 && e <= 3) return kStatusChangeCartridge;
  if (e == 4) return kStatusNoCartridge;
  if (e == 0x41) return 7;
  if (e >= 0x42 && e <= 0x4E) return 8;
  if (e == 0x4F) return 9;
  if (e == 0x51) return 10;
  if (e == 0x53) return 11;
  if (e == 0x59) return 12;
  if (e >= 0x7F && e <= 0xDF) return kStatusSoftware;
  return kStatusUndefined;
}

// A detection the poll could not finish is tried again after a growing interval, so that a
// printer that does not answer leaves the panel to the user between tries.
constexpr int kRetrySeconds[] = {2, 4, 8, 16, 30};
int failed_detections = 0;
int32_t next_detection = 0;  // calendar seconds
// Input cut the last detection short before a step failed: the next poll goes on with it even
// when nothing was received.
bool detection_cut_short = false;

void detection_failed() {
  constexpr int kSteps = int(std::size(kRetrySeconds));
  next_detection =
      pc::time() + kRetrySeconds[failed_detections < kSteps ? failed_detections : kSteps - 1];
  if (failed_detections < kSteps) ++failed_detections;
}

// What the missing detection steps came to in a poll.
enum class Steps {
  passed,  // none was missing or due (s was not 0), or every one passed
  failed,  // one failed: *s holds its code
  ended,   // the poll ends without touching the display: the channel was busy, input ended
           // the detection before a step failed (the next poll goes on), or the next try is not
           // due yet
};

// The detection steps still missing, when they are due, while s is 0.
Steps missing_steps(int* s) {
  if (*s != 0 || !poll_detection_missing()) return Steps::passed;
  if (pc::time() < next_detection) return Steps::ended;
  const Detection d = detect_missing();
  detection_cut_short = d.broken && d.code == 0;
  if (d.busy || detection_cut_short) return Steps::ended;
  if (d.code == 0) {
    failed_detections = 0;
    return Steps::passed;
  }
  detection_failed();
  *s = d.code;
  return Steps::failed;
}

}  // namespace

int decode_status(const uint8_t* b, int n, PacketEffect* effect) {
  if (effect) *effect = PacketEffect::none;
  if (!b || n <= 0) return kStatusNothing;
  int p = n - 1;
  while (p >= 0 && b[p] != 0xA5) --p;
  if (p < 0 || p + 8 > n || b[p + 4] != 0xFF) return kStatusNothing;
  const uint8_t f5 = b[p + 5], f6 = b[p + 6], f7 = b[p + 7];
  if (p + 8 == n && f5 == 1 && f6 == 0 && f7 == 0) {
    if (effect) *effect = PacketEffect::restart;
    return kStatusReady;
  }
  if (f5 == 0 && f6 == 0 && f7 == 0) {
    if (effect) *effect = PacketEffect::ready;
    return kStatusReady;
  }
  if (f6 & 0x02) return kStatusJam;
  if (p + 8 >= n) return kStatusUndefined;  // the error byte never came
  return error_status(b[p + 8]);
}

namespace {

// What the status read found, while the channel is still open: a channel that is neither idle
// nor offering data is not ready, whether or not anything came (an offline printer or a failed
// port sends nothing, and must not pass for ready); otherwise the last packet decides.
int status_found(bool) {
  if (nError != kBidiReady && (nBytes > 0 || !data_waiting())) {
    channel_not_ready = true;
    return kStatusNotReady;
  }
  if (nBytes <= 0) return kStatusNothing;
  PacketEffect effect = PacketEffect::none;
  const int result = decode_status(buffer, nBytes, &effect);
  if (effect == PacketEffect::restart) {
    // The cartridge may have changed while the printer was off: the gauge is drawn anew.
    DISP_FLAG = 1;
    SELECT_DSA = ID_KNOWN = OPT_KNOWN = CARTDETECT = INKDETECT = 0;
    retry_detection_now();
    pc::delay(kPacketPauseMs);
  } else if (effect == PacketEffect::ready) {
    DISP_FLAG = 1;
    CARTDETECT = INKDETECT = 0;
    retry_detection_now();
    pc::delay(kPacketPauseMs);
  }
  return result;
}

}  // namespace

int check_status() {
  channel_not_ready = false;
  return exchange({.busy_ends = false,
                   .drain_chunk = kDrainChunk,
                   .evaluate = status_found,
                   .name = "status read"});
}

namespace {

// One poll; what it came to for the poll record.
PollOutcome poll() {
  int s = 0;
  PollOutcome outcome = PollOutcome::succeeded;
  if (BIDI_DRV == 1) {
    s = check_port();
    if (s == kStatusPaperOut) {
      if (STATUS != kStatusPaperOut) {
        STATUS = kStatusPaperOut;
        show();
      }
      return PollOutcome::succeeded;
    }
    if (s == kStatusReady && STATUS == kStatusPaperOut) {
      STATUS = kStatusReady;
      show();
      return PollOutcome::succeeded;
    }
    for (int i = 0; i < 3; ++i) {
      s = check_status();
      if (s != kStatusNotReady || !channel_not_ready) break;
      pc::delay(kExchangePauseMs);
    }
    const bool unusable = s == kStatusNotReady && channel_not_ready;
    if (s == kStatusNothing) {
      // A communication error is tried again, and so is a detection the user cut short.
      if (STATUS != kStatusComm && !detection_cut_short) return PollOutcome::succeeded;
      s = 0;
    }
    const Steps steps = missing_steps(&s);
    if (steps == Steps::ended) return PollOutcome::none;
    if (unusable || steps == Steps::failed) outcome = PollOutcome::failed;
  } else {
    s = check_port();
  }
  if (s != STATUS || DISP_FLAG == 1) {
    STATUS = int16_t(s);
    DISP_FLAG = 0;
    show();
  }
  return outcome;
}

}  // namespace

void check_printer() {
  current_time = pc::time();
  if (current_time - start_time < Delay_time) return;
  note_poll(poll());
  // The interval counts from the end of a poll: one that waited long on the printer still leaves
  // the panel to the user before the next.
  start_time = pc::time();
}

void retry_detection_now() {
  failed_detections = 0;
  next_detection = 0;
}

void set_status_display(void (*show)()) {
  show_status = show;
}

void note_poll(PollOutcome outcome) {
  if (outcome == PollOutcome::succeeded) record.last_success = pc::time();
  if (outcome == PollOutcome::failed) ++record.failures;
  if (poll_done) poll_done();
}

PollRecord poll_record() {
  return record;
}

void set_poll_done(void (*done)()) {
  poll_done = done;
}

void reset_status_poll() {
  channel_not_ready = false;
  retry_detection_now();
  detection_cut_short = false;
  show_status = nullptr;
  poll_done = nullptr;
  record = {};
}

}  // namespace panel
