#pragma once
// Printer detection: the start-up's sequence and the detection steps it shares with the status
// poll and the port dialog (connection test, BIOS port status, device ID, port presence). What the
// start-up shows on the screen meanwhile is the panel's (panel/detect_screen.h).
#include <cstdint>
#include <span>

namespace panel {

extern const char Device_ID[30];  // the model string a known printer's device ID holds

// Two lines for each detection error code.
extern const char* const MSG_Init_Printer_Err[2];
extern const char* const MSG_Init_Port_Err[2];
extern const char* const MSG_Init_Driver_Err[2];
extern const char* const MSG_Init_Comm_Err[2];
extern const char* const MSG_Init_DeviceID_Err[2];
extern const char* const MSG_Init_Offline_Err[2];

// Detection error codes (0 none).
constexpr int kInitPrinterErr = 1, kInitPortErr = 2, kInitDriverErr = 3, kInitCommErr = 4,
              kInitDeviceIdErr = 5, kInitOfflineErr = 6;
// The two lines of a detection error code (1 and any unknown code: printer not ready).
const char* const* detection_error_lines(int code);

// port = "BIDI%d" of LPT.
void set_port_name();
// The start-up's seven steps in order; the error code of the first that failed, 0 when all
// passed. STATUS is then detection_status's, and the outcome counts as a poll (status.h).
int detect_printer();
// STATUS after the start-up detection left code: 0 ready, 15 an unknown device ID, 1 otherwise.
int detection_status(int code);
// The steps again after a port change, on the channel: a status code (0 ready, 1 no connection,
// 14 a query without a usable reply, 15 an unknown device ID), the last failure winning, also
// left in STATUS; the outcome counts as a poll. Input may end its waits: the step then counts as
// failed.
int detect_new_port();
// Whether a step the status poll runs has not passed yet (its flag is still 0).
bool poll_detection_missing();

// What a detection in the status poll came to: the status code of the first step that failed (0
// when all passed), or a busy channel, or input that ended it before a step that had not yet
// failed (broken: the steps left are still missing).
struct Detection {
  int code = 0;
  bool busy = false, broken = false;
};
// The poll's detection steps whose known-flag is still 0, in its order; input may end its waits.
Detection detect_missing();

// 0 connected and ready, 1 not ready, 2 port error, 3 channel or driver error.
int check_connect();
// 1 the device ID holds the model string, 0 not, 99 busy; sets ID_KNOWN.
int check_deviceID();
// BIOS status of port LPT: 0 ready, 1 not ready, 2 out of paper, 6 offline.
int check_port();
int check_port_byte(uint8_t status);  // the mapping alone
uint8_t bios_port_status();           // the BIOS printer status byte of LPT (0x90 ready)
int port_installed(const uint16_t* word);
// Whether the BIOS data area holds an address for LPT lpt (1-3).
bool lpt_present(int lpt);

// Whether a device ID of n bytes holds the model string once non-printable bytes are dropped.
bool device_id_matches(const uint8_t* id, int n);
// The printable text of the device ID the last check_deviceID read, without its length ("" when
// nothing came).
const char* device_id_text();
// The bytes of the device ID the last check_deviceID read, as they came but for the length
// (empty when nothing came): for a report that shows text beyond ASCII.
std::span<const uint8_t> device_id_bytes();
// Forgets the device ID last read (tests).
void reset_device_id();

}  // namespace panel
