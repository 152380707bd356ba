#pragma once
// The value lists behind the option rows, in one table that the item lists, the settings
// overview and the setting commands all read: each row's labels (the index of a label is the
// value the settings globals and printCode use), the global that holds its current value, and
// the command numbers printCode sends for each value. The rules that make a row depend on other
// settings (the top-margin labels, the ink saver of the installed cartridge, the fonts left in
// landscape) live here too, so a list and the overview can never disagree.
#include <cstdint>

namespace panel {

struct ValueList {
  const char* const* labels;  // all of one length, so one label printed over another erases it
  int count;
};

extern const ValueList common0, common1, common2, common3, common4, common4_1, common4_2, common4_3,
    common5, pcl0, pcl2, pcl3, pcl4, pcl5, pcl7, bidi;

constexpr int kMaxCommands = 20;

// A row of menu 0 (Printer Settings), 1 (Print Setup) or 2 (Print Cartridge) that opens a list
// or sends a setting command.
struct OptionRow {
  int menu, row;
  const ValueList* list;  // nullptr: the row sends its one command without a list
  int16_t* variable;      // the current value; nullptr where none is kept (Default Setting)
  int list_top;           // y of the list's first entry where its length does not decide it, or 0
  int command_count;      // printCode's numbers, by value index; 0 where setting() is called
  int16_t commands[kMaxCommands];
};

// The table's row for a menu position; nullptr for positions that have none.
const OptionRow* option_row(int menu, int row);

// The list a row opens now: the top margin's labels depend on paper and orientation.
const ValueList* row_list(int menu, int row);
// The global a row shows and sets now: the ink saver is the installed cartridge's.
int16_t* row_variable(int menu, int row);
// How many values the row's list offers now: three fonts in landscape, else the whole list.
int row_items(int menu, int row);

// The top-margin labels for PAPER and ORIENTATION.
const ValueList* top_margin_list();
// INKSAVER_MONO with a black cartridge, INKSAVER_COLOR otherwise.
int16_t* ink_saver_variable();

// The label of value index i, or nullptr when the list has no such value.
const char* value_label(const ValueList* list, int i);

// The lines per page the typed entry accepts (menu 1, row 5).
constexpr int kLinesMin = 5, kLinesMax = 128;

}  // namespace panel
