// The sample printout goes byte by byte through the BIOS printer service, each byte only once
// the port reports the printer ready. Waiting for a printer that stays not ready polls the
// keyboard, so Esc can give the wait up; that poll is also where the machine idles.
#include <cstdint>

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

// False when Esc gave the wait up.
bool wait_until_ready() {
  while (bios_port_status() != kReady)
    if (tk::getkey() == kEsc) return false;
  return true;
}

}  // namespace

void print_txt(const char* txt_file) {
  const int not_ready = BIDI_DRV == 1 ? check_connect() : check_port();
  if (not_ready) {
    result_msg(MSG_Result_Notready, 4);
    beep_ng();
  }
  Stream in(txt_file, "rb");
  if (!in.f) {
    // The shorter text would leave the end of the longer one standing.
    if (not_ready) result_msg(MSG_Result_Clear, 0);
    beep_ng();
    result_msg(MSG_Result_Filenot, 4);
    return;
  }
  while (wait_until_ready()) {
    const int c = pc::crt::fgetc(in.f);
    if (c == pc::crt::kEOF || tk::getkey() == kEsc) break;
    const uint8_t b = uint8_t(c);
    bios_print(&b, 1);
  }
  bios_print(kPageEnd, sizeof kPageEnd);
  beep_ok();
}

}  // namespace panel
