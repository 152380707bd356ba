// The main window: its layout, the main-button looks, the help and result lines, the wait box.
#pragma once

#include "panel/boxes.h"

namespace panel {

extern window_frame mmenu[5];  // main buttons; 0-3 used
extern window_frame smenu[8];  // rows of the settings column
extern char MSG_Port[9];       // "~LPT = n"

// Computes the button and row rectangles and draws the whole window, button 0 current.
void mainwin();

enum class Look { idle, current, dimmed, open };
void draw_button(int i, Look look);
void draw_all_buttons(Look look);
// Prints the eight rows of a menu in dark grey without hot letters.
void print_rows(int menu);
// Slot 1 goes back on button befo and takes the background of button num.
void swap_current_slot(int befo, int num);
// MSG_Port rebuilt from LPT and printed on the port button.
void draw_port_label();
// The whole focus move: current look from befo to num, its rows and help lines.
void focus_move(int befo, int num);

}  // namespace panel
