#pragma once
// The option menus: the rows of a main button, or of the maintenance menu that Alt-P opens, in
// the settings column. One row is current; keys, hot letters and the mouse move it, and running
// a row opens its item list or typed field, or starts its printer job or dialog.
namespace panel {

// Runs menu emul2 (0, 1, 2 or 4) starting on row first_sub_menu (row 0 when the menu has no
// such row). Returns the main button to make current: emul2 after Esc, or the button clicked.
// Alt-X ends the program from inside.
int sub_menubar(int emul2, int first_sub_menu);

// The last row menu emul2 uses; -1 for a menu that is never opened.
int last_row(int emul2);

}  // namespace panel
