// Printer detection: the steps the start-up, the poll and the port dialog share. The sequences
// that run them are in detect_sequence.cpp; the start-up's loading screen and error dialog are
// the panel's (panel/detect_screen.cpp).
#include "panel/printer/detect.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "panel/printer/bidi.h"
#include "panel/printer/exchange.h"
#include "panel/printer/state.h"
#include "pc/services.h"

namespace panel {

const char Device_ID[30] = "Orvenna Color Tessavolen 2740";

const char* const MSG_Init_Printer_Err[2] = {"Printer not Ready...    ",
                                             "Check printer and cable."};
const char* const MSG_Init_Port_Err[2] = {"Printer port error...!            ",
                                          "Check PC & parallel printer ports."};
const char* const MSG_Init_Driver_Err[2] = {"Device driver error..!           ",
                                            "Check PORTLINK.sys in config.sys."};
const char* const MSG_Init_Comm_Err[2] = {"Communication Error...  ", "Check printer and retry."};
const char* const MSG_Init_DeviceID_Err[2] = {"Unknown printer ID....      ",
                                              "Check the connected printer."};
const char* const MSG_Init_Offline_Err[2] = {"Printer is Offline...", "Check printer.       "};

namespace {

constexpr int kDeviceIdReads = 3;
constexpr int kMaxIdText = 200;

}  // namespace

const char* const* detection_error_lines(int code) {
  switch (code) {
    case kInitPortErr:
      return MSG_Init_Port_Err;
    case kInitDriverErr:
      return MSG_Init_Driver_Err;
    case kInitCommErr:
      return MSG_Init_Comm_Err;
    case kInitDeviceIdErr:
      return MSG_Init_DeviceID_Err;
    case kInitOfflineErr:
      return MSG_Init_Offline_Err;
    default:
      return MSG_Init_Printer_Err;
  }
}

int check_port_byte(uint8_t status) {
  switch (status) {
    case 0x90:
      return 0;
    case 0x80:
      return 1;
    case 0x28:
    case 0x38:
      return 2;
    default:
      return 6;
  }
}

uint8_t bios_port_status() {
  pc::Regs r;
  r.ax = 0x0200;
  r.dx = uint16_t(LPT - 1);
  pc::int17(r);
  return r.ah();
}

int check_port() {
  return check_port_byte(bios_port_status());
}

int port_installed(const uint16_t* word) {
  return word && *word != 0 ? 1 : 0;
}

bool lpt_present(int lpt) {
  const uint16_t word = pc::peekw(0x40, uint16_t(0x08 + 2 * (lpt - 1)));
  return port_installed(&word) == 1;
}

namespace {

// The connection test's verdict on the status word the drain left.
int connection(bool) {
  if (nError == kBidiReady) return 0;
  if (nError & kBidiPortError) return 2;
  if (nError & kBidiFail) return 3;
  return 1;
}

}  // namespace

int check_connect() {
  return exchange({.busy_ends = false, .evaluate = connection, .name = "connection test"});
}

namespace {

char id_text[kMaxIdText + 1] = "";
uint8_t id_bytes[sizeof buffer];
size_t id_length = 0;

// The bytes from 0x20 to 0x7E of id, in order, as a text of at most kMaxIdText characters.
void printable_text(const uint8_t* id, int n, char (&text)[kMaxIdText + 1]) {
  int len = 0;
  for (int i = 0; id && i < n && len < kMaxIdText; ++i)
    if (id[i] >= 0x20 && id[i] <= 0x7E) text[len++] = char(id[i]);
  text[len] = '\0';
}

}  // namespace

bool device_id_matches(const uint8_t* id, int n) {
  if (!id || n <= 0) return false;
  char text[kMaxIdText + 1];
  printable_text(id, n, text);
  return std::strstr(text, Device_ID) != nullptr;
}

const char* device_id_text() {
  return id_text;
}

std::span<const uint8_t> device_id_bytes() {
  return {id_bytes, id_length};
}

void reset_device_id() {
  id_text[0] = '\0';
  id_length = 0;
}

int check_deviceID() {
  if (exchange({.device_id_reads = kDeviceIdReads, .drain = false}) == kExchangeBusy)
    return kExchangeBusy;
  ID_KNOWN = device_id_matches(buffer, nBytes) ? 1 : 0;
  // Shown without the 2-byte length an IEEE 1284 device ID begins with (its high byte is no
  // text; the low one may look like a letter).
  const int skip = nBytes >= 2 && buffer[0] < 0x20 ? 2 : 0;
  printable_text(buffer + skip, nBytes - skip, id_text);
  id_length = nBytes > skip ? std::min(size_t(nBytes - skip), sizeof id_bytes - skip) : 0;
  std::memcpy(id_bytes, buffer + skip, id_length);
  return ID_KNOWN;
}

void set_port_name() {
  char name[16];
  std::snprintf(name, sizeof name, "BIDI%d", int(LPT));
  std::memcpy(port, name, sizeof port - 1);  // a port number of one digit fits
  port[sizeof port - 1] = '\0';
}

int detection_status(int code) {
  return code == 0 ? 0 : code == kInitDeviceIdErr ? 15 : 1;
}

}  // namespace panel
