#pragma once
// The mouse presses the programs' loops act on.
namespace hbox {

// Takes one event from the mouse queue: kLeftPress or kRightPress with the pointer in
// current-window coordinates in *x, *y; 0 for any other event or none.
constexpr int kLeftPress = 1, kRightPress = 2;
int take_press(int* x, int* y);

}  // namespace hbox
