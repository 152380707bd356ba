#pragma once
// The item lists: the values of one option row in a list box beside the settings column, the
// current value marked, chosen by key or mouse and sent to the printer.
namespace panel {

// Runs the list of row emul3 of menu emul2 (0 Printer Settings, 1 Print Setup, 2 Print Cartridge
// for the alignment patterns); px, py are the row's top-left corner. Returns the last mouse hit
// (-1 before the first press): 50-53 when a main button was clicked, which the menu takes as a
// request to close; other results mean nothing to the caller.
int item_bar(int px, int py, int emul2, int emul3);

}  // namespace panel
