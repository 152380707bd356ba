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

// What a status packet asks for besides its code.
enum class PacketEffect { none, restart, ready };
// Decodes the last status packet in data[0..n-1]: a status code, or 99 when there is none.
int decode_status(const uint8_t* data, int n, PacketEffect* effect);

// Puts the poll's own state back to its start (tests).
void reset_status_poll();

}  // namespace panel
