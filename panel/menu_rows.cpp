// The rows of the menus by what they start. The cartridge jobs need to know the cartridge, and
// each job's outcome goes to the result line with its tone.
#include "panel/menu_rows.h"

#include "panel/dialogs.h"
#include "panel/item_bar.h"
#include "panel/mainwin.h"
#include "panel/panel.h"
#include "panel/printer/commands.h"
#include "panel/printer/ink.h"
#include "panel/printer/state.h"
#include "panel/printer/status.h"
#include "panel/status_box.h"
#include "toolkit/display/surface.h"

namespace panel {

namespace {

bool cartridge_known() {
  return INKCOLOR == 1 || INKCOLOR == 2;
}

// A printer job's outcome: "not ready" when setting refused it, else OK.
void report(int r) {
  if (r == -1)
    result_ng(MSG_Result_Notready);
  else
    result_ok(MSG_Result_SetOK);
}

void reset_ink_counter() {
  if (warning(2, 1, MSG_Reset_Ink[0], MSG_Reset_Ink[1], MSG_Reset_Ink[2]) != 0) return;
  if (!cartridge_known()) {
    result_ng(MSG_Result_UnknownInk);
    return;
  }
  if (setting(INKCOLOR == 1 ? kInkResetBlack : kInkResetColour) == -1) {
    result_ng(MSG_Result_Notready);
    return;
  }
  clear_gauge();  // then it shows the new level
  // Without the channel the level cannot be asked (and a printer in hex print mode would print
  // the question).
  if (BIDI_DRV == 1) check_inklevel();
  display_status();  // with its own tone
  result_msg(MSG_Result_SetOK, 0);
}

int alignment(const window_frame& f) {
  if (!cartridge_known()) {
    result_ng(MSG_Result_UnknownInk);
    return kNoList;
  }
  if (setting(INKCOLOR == 1 ? kPatternsBlack : kPatternsColour) == -1) {
    result_ng(MSG_Result_Notready);
    return kNoList;
  }
  result_ok(MSG_Result_BidiSet);
  return item_bar(f.topx, f.topy, 2, 2);
}

// The printer dumps what it gets from now on; the panel stops using the channel, so that its
// queries do not end up on paper.
void hex_print_mode() {
  if (setting(kHexMode) == -1) {
    result_ng(MSG_Result_Notready);
    return;
  }
  result_msg(MSG_Result_SetOK, 0);
  BIDI_DRV = 0;
  beep_ok();
}

}  // namespace

int run_row(int menu, int row, char* txt_file) {
  const window_frame& f = smenu[row];
  switch (menu) {
    case 0:
      if (row == 6) {
        report(printCode(0, 6, 0));
        return kNoList;
      }
      return item_bar(f.topx, f.topy, 0, row);
    case 1:
      if (row == 5) {
        lines_entry(f);
        return kNoList;
      }
      return item_bar(f.topx, f.topy, 1, row);
    case 2:
      if (row == 0) report(setting(kClean));
      if (row == 1) reset_ink_counter();
      if (row == 2) return alignment(f);
      return kNoList;
    case kMaintenanceMenu:
      if (row == 0) hex_print_mode();
      if (row == 1) sample_text(f, txt_file);
      return kNoList;
    default:
      return kNoList;
  }
}

}  // namespace panel
