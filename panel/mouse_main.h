#pragma once
// The panel's mouse hit test: turns the pointer position into a button, row, entry or hint
// number for the main loop (order 1), an option menu (2) or an item list (3).
#include "panel/boxes.h"

namespace panel {

extern window_frame mmenu[5];  // main buttons, 0-3 used
extern window_frame smenu[8];  // rows of the settings column
extern window_frame ssm[20];   // entries of the open item list

// Results: order 1: button 0-3, 50 + row; order 2: row 0..max_num, 50 + button; order 3: entry
// 0..max_num, 31/32 the buttons under the list, 50 + button, 99 settings column, 100 button
// column. All orders: 101 F1 hint, 102 F2 hint, 103 port button; -1 nothing.
int mouse_main(int order, int max_num);

}  // namespace panel
