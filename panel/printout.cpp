// The sample printout goes byte by byte through the BIOS printer service, each byte only once
// the port reports the printer ready. Waiting for a printer that stays not ready polls the
// keyboard, so Esc can give the wait up (and Alt-X, which ends the program after the page is
// closed); that poll is also where the machine idles.
#include <cstdint>
#include <cstring>

#include "panel/keys.h"
#include "panel/panel.h"
#include "panel/printer/commands.h"
#include "panel/printer/detect.h"
#include "panel/printer/state.h"
#include "panel/stream.h"
#include "panel/viewer.h"
#include "toolkit/input/keyboard.h"

namespace panel {

namespace {

constexpr uint8_t kReady = 0x90;  // not busy, selected, no error bits
const uint8_t kPageEnd[2] = {13, 12};

// The key that stopped the printout: Esc, or Alt-X, which then ends the program.
int stop_key = 0;

// True for Esc and Alt-X, which stop the printout; other keys are used up.
bool stopped() {
  const int key = tk::getkey();
  if (key == kEsc || key == kAltX) stop_key = key;
  return stop_key != 0;
}

// False when a stop key gave the wait up.
bool wait_until_ready() {
  while (bios_port_status() != kReady)
    if (stopped()) return false;
  return true;
}

// The file is looked for beside the program only: a name with a drive or a folder in it names
// no file there.
bool beside_program(const char* name) {
  return name && !std::strpbrk(name, "\\/:");
}

// Sends the file a byte at a time until its end or Esc; false when it cannot be opened.
bool send_file(const char* name) {
  Stream in(name, "rb");
  if (!in.f) return false;
  while (wait_until_ready()) {
    const int c = pc::crt::fgetc(in.f);
    if (c == pc::crt::kEOF || stopped()) break;
    const uint8_t b = uint8_t(c);
    bios_print(&b, 1);
  }
  return true;
}

}  // namespace

void print_txt(const char* txt_file) {
  stop_key = 0;
  const int not_ready = BIDI_DRV == 1 ? check_connect() : check_port();
  if (not_ready) result_ng(MSG_Result_Notready);
  if (!beside_program(txt_file) || !send_file(txt_file)) {
    // The shorter text would leave the end of the longer one standing.
    if (not_ready) result_msg(MSG_Result_Clear, 0);
    result_ng(MSG_Result_Filenot);
    return;
  }
  bios_print(kPageEnd, sizeof kPageEnd);
  beep_ok();
  if (stop_key == kAltX) exit_program();
}

}  // namespace panel
