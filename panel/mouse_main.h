#pragma once
// The panel's mouse hit test: turns the pointer position into a button, row, entry or hint
// number for the main loop (order 1), an option menu (2) or an item list (3).
#include "panel/boxes.h"

namespace panel {

extern window_frame mmenu[5];  // main buttons, 0-3 used
extern window_frame smenu[8];  // rows of the settings column
extern window_frame ssm[20];   // entries of the open item list

// Results: order 1: button 0-3, kHitBase + row; order 2: row 0..max_num, kHitBase + button;
// order 3: entry 0..max_num, the arrow wells under the list, kHitBase + button, the settings
// column, the button column. All orders: the F1 hint, the F2 hint, the port button; or nothing.
constexpr int kHitNone = -1, kHitBase = 50, kHitWellUp = 31, kHitWellDown = 32,
              kHitSettingsColumn = 99, kHitButtonColumn = 100, kHitF1 = 101, kHitF2 = 102,
              kHitPort = 103;
int mouse_main(int order, int max_num);

}  // namespace panel
