#pragma once
// The status box and the ink gauge of the main window, drawn from the printer link's state.
namespace panel {

// The gauge's inside, which an empty gauge fills in light grey.
constexpr int kGaugeLeft = 26, kGaugeTop = 226, kGaugeRight = 171, kGaugeBottom = 257;

// The status text and the ink gauge for the current globals, then the confirmation tone.
void display_status();
// The gauge emptied, as while a new level is asked for.
void clear_gauge();

}  // namespace panel
