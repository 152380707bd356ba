#pragma once
// The dialogs drawn over the main window: the one for a target directory that exists already,
// the port choice, and the completion screen that ends the program.
namespace inst {

// 1 to install into the existing directory (Overwrite), 0 to go back (Cancel).
int warning();
// The port the user chooses, 1-3; only a choice leaves the dialog.
int choose_port();
// The completion screen; ends the program with status 0 when the user leaves it.
[[noreturn]] void Exit();

}  // namespace inst
