#pragma once
// What the panel's parts share with its spine: the program directory, the result and help lines,
// the wait box, the beeps and the program end.
#include <cstdint>

#include "hbox/beeps.h"
#include "panel/printer/config.h"    // src_directory
#include "panel/printer/outcomes.h"  // the result texts of the printer link

namespace panel {

extern char txt_help[12];  // "inkdesk.hlp"
extern int MSG_EVN;        // 1 while the wait box is shown

// Texts of the result line used across the panel.
extern const char MSG_Result_Clear[];
extern const char MSG_Result_Filenot[];
extern const char MSG_Result_LinesRange[];  // a typed lines per page the printer cannot take
extern const char MSG_Title[];

// src_directory + "\" + name, the path every data file of the panel is opened by; false (and
// out empty) when it does not fit in size bytes.
bool data_path(const char* name, char* out, int size);

void result_msg(const char* text, int colour);
// An outcome on the result line: a failure in red with the error tone, a success in black with
// the confirmation tone.
void result_ng(const char* text);
void result_ok(const char* text);
void wait_msg();
using hbox::beep_ng;
using hbox::beep_ok;
void Online(int n);
void Online2(int menu, int item);
int atoi(const char* text);  // the standard long conversion narrowed to 16 bits
[[noreturn]] void exit_program();
// Saves the configuration (save_config); a failure shows "File not found !" in red on the result
// line.
void put_config();

// The start-up hook run before main: the poll clock starts now.
void init_clock();
// The program's main: start-up and main loop; ends through exit_program or exit().
int main(int argc, char** argv);
// Its two halves: everything up to the first pass, and one pass of the main loop (false once
// the loop is to end).
void start_up(int argc, char** argv);
bool main_pass();

// The main button that is current in the main window (0-3).
int current_button();

// Puts the spine's state back to its start values (reset_panel, panel/reset.h, does it all).
void reset_spine();

}  // namespace panel
