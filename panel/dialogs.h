#pragma once
// The panel's two modal dialogs over the middle of the main window: the Yes / Cancel
// confirmation and the choice of the printer port. Both say on closing how to repaint the main
// buttons they covered: emul2 is the current main button (0-3), cur_window 1 when a menu is open
// (buttons dimmed, emul2 in the open look) and 0 from the idle main window (buttons idle, emul2
// current). Alt-X in either ends the program with nothing changed by the dialog.
namespace panel {

// Three lines each, filled to 22 characters.
extern const char* const MSG_Reset_Ink[3];
extern const char* const MSG_Factory_Default[3];
extern const char* const MSG_User_Default[3];
extern const char* const MSG_Port_Select[3];
extern const char MSG_Yes[];
extern const char* const MSG_LPT[3];

// 0 for Yes, 1 for Cancel.
int warning(int emul2, int cur_window, const char* MSG1, const char* MSG2, const char* MSG3);
// Lets the user pick LPT1-LPT3. A port the BIOS does not know is refused with a message; a new
// one becomes LPT, relabels the port button and runs the detection on it. Returns LPT.
int select_port(int emul2, int cur_window);

// The buttons as a closing dialog leaves them (the rule above).
void repaint_buttons(int emul2, int cur_window);

}  // namespace panel
