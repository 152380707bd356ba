// The sample printout goes byte by byte through the BIOS printer service, each byte only once
// the port reports the printer ready. A printer can stop being ready between that look and the
// send (the port is shared, the paper runs out): a byte the BIOS gives up on is sent again once
// the printer is back, so each byte reaches it exactly once. Waiting for a printer that stays
// not ready polls the keyboard, so Esc can give the wait up (and Alt-X, which ends the program
// after the page is closed); that poll is also where the machine idles.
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

// One byte, sent again after each time-out until the printer has it; false when a stop key
// gave the wait up first.
bool send_byte(uint8_t b) {
  while (wait_until_ready())
    if (bios_put(b)) return true;
  return false;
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
  for (int c; (c = pc::crt::fgetc(in.f)) != pc::crt::kEOF;)
    if (stopped() || !send_byte(uint8_t(c))) break;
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
  // A stopped printout still closes its page where the printer takes it; a whole one waits for
  // the printer as its bytes did.
  if (stop_key)
    bios_print(kPageEnd, sizeof kPageEnd);
  else
    for (uint8_t b : kPageEnd)
      if (!send_byte(b)) break;
  beep_ok();
  if (stop_key == kAltX) exit_program();
}

}  // namespace panel
