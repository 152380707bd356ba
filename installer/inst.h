#pragma once
// What the installer's parts share with its spine: the target and source directories, the two
// check boxes, the result line and help lines, the beeps and the labels with the installer's own
// work buffer.
#include <cstdint>

#include "hbox/beeps.h"
#include "hbox/press.h"

namespace inst {

using hbox::kClickRow;
using hbox::kLeftPress;
using hbox::kRightPress;
using hbox::take_press;

extern char Install_path[81];     // the target, upper case, no trailing "\" in the main window
extern char invocation_path[80];  // the installer's own directory, with its trailing "\"
extern int16_t flag_path;         // the PATH check box is set
extern int16_t flag_device;       // the driver check box is set
extern int16_t retcode;           // the last step's result inside start_install

void result_msg(const char* text, int colour);  // the result line at (93, 376)
void Online(int n);                             // the four help lines of entry n (0-6)
using hbox::beep_ng;
using hbox::beep_ok;
// A label with its "~" removed and, with flag 1, the hot letter in red; at most 49 characters.
void Outprintf2(int left, int top, const char* text, int color, int flag);

// The pointer lies strictly between two coordinates.
inline bool between(int lo, int v, int hi) {
  return lo < v && v < hi;
}

// The program's main: start-up, then the main loop, which ends the program from inside.
int main(int argc, char** argv);
// Its two halves: the start-up, and one pass of the main loop.
void start_up(int argc, char** argv);
void main_pass();
int focused_item();  // N, the item with the focus look (0-5)

// Puts the program's state back to its start values (tests).
void reset_for_tests();

}  // namespace inst
