// Printer detection: the steps the start-up, the poll and the port dialog share, the loading
// screen and the Retry / Ignore / Cancel dialog. The sequences that run the steps are in
// detect_sequence.cpp.
#include "panel/printer/detect.h"

#include <cstdio>
#include <cstring>

#include "hbox/hbox.h"
#include "panel/keys.h"
#include "panel/mouse_main.h"
#include "panel/panel.h"
#include "panel/printer/bidi.h"
#include "panel/printer/state.h"
#include "pc/services.h"
#include "toolkit/display/surface.h"
#include "toolkit/display/text.h"
#include "toolkit/input/keyboard.h"
#include "toolkit/input/mouse.h"

namespace panel {

const char Device_ID[30] = "Orvenna Color Tessavolen 2740";

const char MSG_Loading[] = "Loading...Please wait";
const char MSG_Retry[] = " ~Retry";
const char MSG_Ignore[] = "~Ignore";
const char MSG_Cancel[] = "~Cancel";
const char MSG_Ignore_Cap[] = "< Ignore >";
const char MSG_Cancel_Cap[] = "< Cancel >";
const char* const MSG_Init_Cause_Err[3] = {
    "Ignores the error. Settings will not be",
    "updated until the printer is ready.    ",
    "Exits to DOS.                          ",
};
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

constexpr unsigned kExchangePauseMs = 15;
constexpr int kDeviceIdReads = 3;
constexpr int kMaxIdText = 200;

void loading_screen() {
  hbox3b(135, 150, 505, 350, 7);
  tk::hsetoutputmode(&tk::_putORfontx16);
  tk::hsetenlarge(1, 2);
  const int len = int(std::strlen(MSG_Loading));
  Outprintf(321 - 4 * len, 221, MSG_Loading, 0);
  Outprintf(320 - 4 * len, 220, MSG_Loading, 9);
  tk::hsetenlarge(1, 1);
  tk::hsetoutputmode(&tk::_putfont16);
}

const char* const* error_lines(int code) {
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

void draw_labels() {
  Outprintf2(190, 305, MSG_Retry, 0, 1);
  Outprintf2(290, 305, MSG_Ignore, 0, 1);
  Outprintf2(390, 305, MSG_Cancel, 0, 1);
}

void draw_focus(int i) {
  hbox3a(183 + 100 * i, 303, 247 + 100 * i, 322, 7);
}

// The key a left press stands for: strictly inside one of the three buttons.
int click_key() {
  int x = 0, y = 0;
  if (take_press(&x, &y) != kLeftPress || y <= 300 || y >= 325) return 0;
  static const char kKeys[3] = {'R', 'I', 'C'};
  for (int i = 0; i < 3; ++i)
    if (x > 180 + 100 * i && x < 250 + 100 * i) return kKeys[i];
  return 0;
}

}  // namespace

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

int check_connect() {
  nError = kBidiTimeouts;
  nHandle = _BiDiConnect(port, &nError);
  bidi_drain();
  int code = 1;
  if (nError == kBidiReady)
    code = 0;
  else if (nError & kBidiPortError)
    code = 2;
  else if (nError & kBidiFail)
    code = 3;
  _BiDiRelease(nHandle, &nError);
  pc::delay(kExchangePauseMs);
  return code;
}

namespace {

char id_text[kMaxIdText + 1] = "";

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

void reset_device_id() {
  id_text[0] = '\0';
}

int check_deviceID() {
  nError = kBidiTimeouts;
  nHandle = _BiDiConnect(port, &nError);
  if (nError == kBidiBusy) {
    _BiDiRelease(nHandle, &nError);
    pc::delay(kExchangePauseMs);
    return kExchangeBusy;
  }
  nBytes = 0;
  for (int i = 0; i < kDeviceIdReads && nBytes <= 0; ++i)
    nBytes = _BiDiReadDeviceID(nHandle, buffer, int16_t(sizeof buffer), &nError);
  _BiDiRelease(nHandle, &nError);
  pc::delay(kExchangePauseMs);
  ID_KNOWN = device_id_matches(buffer, nBytes) ? 1 : 0;
  // Shown without the 2-byte length an IEEE 1284 device ID begins with (its high byte is no
  // text; the low one may look like a letter).
  const int skip = nBytes >= 2 && buffer[0] < 0x20 ? 2 : 0;
  printable_text(buffer + skip, nBytes - skip, id_text);
  return ID_KNOWN;
}

void set_port_name() {
  char name[16];
  std::snprintf(name, sizeof name, "BIDI%d", int(LPT));
  std::memcpy(port, name, sizeof port - 1);  // a port number of one digit fits
  port[sizeof port - 1] = '\0';
}

void initialize() {
  set_port_name();
  hbox3a(115, 110, 525, 370, 7);
  tk::hsetoutputmode(&tk::_putORfontx16);
  tk::hsetenlarge(1, 2);
  Outprintf(136, 116, MSG_Title, 0);
  Outprintf(135, 115, MSG_Title, 3);
  int code = 0;
  do {
    loading_screen();
    code = detect_printer();
  } while (code > 0 && disp_printer_error(code) == 1);
  if (code == kInitDriverErr) BIDI_DRV = 0;
  STATUS = int16_t(detection_status(code));
}

int detection_status(int code) {
  return code == 0 ? 0 : code == kInitDeviceIdErr ? 15 : 1;
}

int disp_printer_error(int code) {
  hbox3b(135, 150, 505, 350, 7);
  const char* const* lines = error_lines(code);
  Outprintf(170, 170, lines[0], 4);
  Outprintf(170, 190, lines[1], 4);
  Outprintf2(170, 215, MSG_Ignore_Cap, 1, 0);
  Outprintf(190, 230, MSG_Init_Cause_Err[0], 0);
  Outprintf(190, 245, MSG_Init_Cause_Err[1], 0);
  Outprintf2(170, 260, MSG_Cancel_Cap, 1, 0);
  Outprintf(190, 275, MSG_Init_Cause_Err[2], 0);
  for (int i = 0; i < 3; ++i) hbox3b(180 + 100 * i, 300, 250 + 100 * i, 325, 7);
  int focus = 0;
  draw_focus(focus);
  draw_labels();
  beep_ng();
  for (;;) {
    int key = tk::getkey();
    const int befo = focus;
    if (int click = click_key()) key = click;
    if (key == kEnter) key = "RIC"[focus];
    switch (key) {
      case 'R':
      case 'r':
        return 1;
      case 'I':
      case 'i':
        return 0;
      case 'C':
      case 'c':
      case kEsc:
      case kAltX:  // leaves as Cancel does: nothing has been changed yet to be saved
        pc::exit(0);
      case kTab:
      case kRight:
        focus = (focus + 1) % 3;
        break;
      case kShiftTab:
      case kLeft:
        focus = (focus + 2) % 3;
        break;
      default:
        continue;
    }
    hbox3b(180 + 100 * befo, 300, 250 + 100 * befo, 325, 7);
    draw_focus(focus);
    draw_labels();
  }
}

}  // namespace panel
