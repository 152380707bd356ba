// The start-up detection on the screen: the loading box, and the Retry / Ignore / Cancel dialog
// that names what failed. The detection itself is the link's (panel/printer/detect.h).
#include "panel/detect_screen.h"

#include <cstring>

#include "panel/boxes.h"
#include "panel/keys.h"
#include "panel/mouse_main.h"
#include "panel/panel.h"
#include "panel/printer/detect.h"
#include "panel/printer/state.h"
#include "pc/services.h"
#include "toolkit/display/surface.h"
#include "toolkit/display/text.h"
#include "toolkit/input/keyboard.h"
#include "toolkit/input/mouse.h"

namespace panel {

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
namespace {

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
}

int disp_printer_error(int code) {
  hbox3b(135, 150, 505, 350, 7);
  const char* const* lines = detection_error_lines(code);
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
