#pragma once
// The mouse presses the programs' loops act on.
namespace hbox {

// Takes one event from the mouse queue: kLeftPress or kRightPress with the pointer in
// current-window coordinates in *x, *y; 0 for any other event or none.
constexpr int kLeftPress = 1, kRightPress = 2;
int take_press(int* x, int* y);

// The pseudo key code the programs' loops give a click on a row, an entry or a dialog's button.
constexpr int kClickRow = 225;

}  // namespace hbox
