#pragma once
// One change of a setting, the road every changer takes (an item list, the typed lines, inkctl):
// the value goes out through printCode, then with the channel the printer's settings are read
// back, so the globals say what the printer now uses; without it the value is remembered.
namespace panel {

enum class Change {
  read_back,      // sent, and the settings read back from the printer
  remembered,     // sent without the channel, and kept as sent (nothing can be read back)
  not_sent,       // the printer was not ready: nothing was sent and nothing changed
  not_read_back,  // sent, but the printer would not say what it now uses: the globals keep what
                  // it said last, and the status poll asks again
};

// Sets row `row` of menu `menu` (0 Printer Settings, 1 Print Setup) to value index `value`, or
// for the typed lines to that count.
Change change_setting(int menu, int row, int value);

}  // namespace panel
