#pragma once
// What a menu row does when it runs: its item list, its printer job with the outcome on the
// result line, its confirmation, or its typed field. The menu dims its rows around the call and
// redraws the settings column after it.
#include "panel/boxes.h"

namespace panel {

constexpr int kNoList = -1;
constexpr int kMaintenanceMenu = 4;  // the menu Alt-P opens, which no main button shows

// Runs row `row` of menu `menu`; txt_file is the menu's sample file name (12 characters), kept
// for the next run. The item list's result, or kNoList for a row without a list.
int run_row(int menu, int row, char* txt_file);

// The two typed fields: the lines per page (menu 1, row 5) and the sample file name (menu 4,
// row 1), each in an input box over its row.
void lines_entry(const window_frame& f);
void sample_text(const window_frame& f, char* txt_file);

}  // namespace panel
