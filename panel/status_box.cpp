// The status text is printed twice, the shadow first; the gauge shows the black level as one bar
// and a colour cartridge's lowest level as three, ending on the scale's ticks.
#include "panel/status_box.h"

#include "panel/boxes.h"
#include "panel/panel.h"
#include "panel/printer/state.h"
#include "panel/printer/status.h"
#include "toolkit/display/surface.h"
#include "toolkit/display/text.h"

namespace panel {

namespace {

int bar_end(int level) {
  return 30 + 20 * level;
}

void gauge() {
  const int level_m = INKLEVEL_M, level_c = INKLEVEL_C;
  if (STATUS != 0) {
    clear_gauge();
  } else if (INKCOLOR == 1 && level_m >= 0 && level_m <= 7) {
    clear_gauge();
    tk::hsolidbarpxy(kGaugeLeft, kGaugeTop + 1, bar_end(level_m), kGaugeBottom - 1, 8);
  } else if (INKCOLOR == 2 && level_c >= 0 && level_c <= 7) {
    clear_gauge();
    const int end = bar_end(level_c);
    tk::hsolidbarpxy(kGaugeLeft, 227, end, 236, 3);
    tk::hsolidbarpxy(kGaugeLeft, 237, end, 246, 5);
    tk::hsolidbarpxy(kGaugeLeft, 247, end, 256, 14);
  }
}

}  // namespace

void clear_gauge() {
  tk::hsolidbarpxy(kGaugeLeft, kGaugeTop, kGaugeRight, kGaugeBottom, 7);
}

void display_status() {
  if (STATUS >= 0 && STATUS < 16) {
    const char* text = MSG_Printer_Status[STATUS];
    tk::hsetoutputmode(&tk::_putfont16);
    Outprintf(31, 121, text, 0);
    tk::hsetoutputmode(&tk::_putORfont16);
    Outprintf(30, 120, text, STATUS == 0 ? 15 : 5);
    tk::hsetoutputmode(&tk::_putfont16);
  }
  gauge();
  beep_ok();
}

}  // namespace panel
