#pragma once
// The status poll behind the status box and the ink gauge: the printer's status code and texts.
#include <cstdint>

namespace panel {

extern const char* const MSG_Printer_Status[16];  // 20 characters each, by status code
extern const int Delay_time;                      // seconds between two polls

// Status codes.
constexpr int kStatusReady = 0, kStatusNotReady = 1, kStatusPaperOut = 2, kStatusJam = 3,
              kStatusNoCartridge = 4, kStatusChangeCartridge = 5, kStatusOffline = 6,
              kStatusSoftware = 13, kStatusComm = 14, kStatusUnknownId = 15;
constexpr int kStatusNothing = 99;  // check_status: nothing received, or no valid packet

// One poll when Delay_time has passed since the end of the last: port, status packets, the
// detection steps still missing, and the display when something changed. A detection that fails
// is tried again 2, 4, 8, 16 and then every 30 seconds, and input ends its waits.
void check_printer();
// The poll tries the missing detection steps at its next turn, whatever failed before (the user
// asked for it, or the printer spoke).
void retry_detection_now();
// Reads what the printer sent on its own: a status code 0-13, 1 when the channel is busy, not
// ready or failed (any status but idle or data waiting), 99 when nothing valid came.
int check_status();
// What check_printer calls to show a new status (the panel's display_status); nullptr, the
// start value: nothing.
void set_status_display(void (*show)());

// What monitoring keeps of the polls. A poll succeeds when it read the printer's state: the BIOS
// port status, or a usable channel (a status packet, or nothing new) and every detection step it
// ran passing. It fails when the channel stayed unusable through its tries or a detection step
// it ran failed. One that ended early (a busy channel or input cutting its detection short, a
// repeated detection not yet due) is neither. The start-up detection and the one after a port
// change count as polls too.
enum class PollOutcome { none, succeeded, failed };
struct PollRecord {
  int32_t last_success = 0;  // calendar seconds of the last poll that succeeded; 0 none yet
  uint32_t failures = 0;     // polls that failed since the start
};
PollRecord poll_record();
// Counts one poll's outcome, then calls what set_poll_done gave.
void note_poll(PollOutcome outcome);
// What runs after every poll and every detection that counts as one, after the display (the
// panel publishes its status there); nullptr, the start value: nothing.
void set_poll_done(void (*done)());

// What a status packet asks for besides its code.
enum class PacketEffect { none, restart, ready };
// Decodes the last status packet in data[0..n-1]: a status code, or 99 when there is none.
int decode_status(const uint8_t* data, int n, PacketEffect* effect);

// Puts the poll's own state back to its start (tests).
void reset_status_poll();

}  // namespace panel
