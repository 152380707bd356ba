#pragma once
// The printer's settings, a row each: its name, where the option menus offer it, its value
// labels (the index of a label is the value the global holds), the global and its start value,
// its key in inkdesk.cfg, the command that sets each value and the bytes it carries, and the
// field of the options reply that reads it back. The item lists, the overview, the setting
// commands, the options reply, the configuration file, the start values and inkctl all derive
// what they need from this table, so a setting is described once. The rules that make a row
// depend on other settings (the top-margin labels, the ink saver of the installed cartridge, the
// fonts left in landscape) live here too, so a list, the overview and inkctl never disagree.
#include <cstdint>
#include <span>

namespace panel {

struct ValueList {
  const char* const* labels;  // all of one length, so one label printed over another erases it
  int count;
};

extern const ValueList common0, common1, common2, common3, common4, common4_1, common4_2, common4_3,
    common5, pcl0, pcl2, pcl3, pcl4, pcl5, pcl7, bidi;

constexpr int kMaxCommands = 20;

// How a setting command carries its value: A5 00 07 40 E0 E7 01, the two parameter bytes, then
// one value byte (byte), two, high byte first (word, the typed lines as its low byte), or a
// font's pitch command and typeface command sent together (font).
enum class Carrier { none, byte, word, font };

// What a reply field the printer reports in a code of its own means for the global.
constexpr int16_t kKeep = -1;                 // an unknown code leaves the global as it was
constexpr uint32_t kNoCode = 0xFFFFFFFFu;     // a value the printer has no code for
enum class Cartridge { any, black, colour };  // the ink saver has a row for each cartridge

struct SettingRow {
  const char* name = nullptr;  // inkctl's and the reports' name; nullptr for none
  int menu = -1, row = -1;     // its option row (menus 0-2); -1 for a setting without one
  Cartridge cartridge = Cartridge::any;
  const ValueList* list = nullptr;  // nullptr: a typed number, or a job without values
  int16_t* variable = nullptr;      // the global; nullptr where none is kept
  int16_t start = 0;                // the global's value when the program starts
  const char* cfg_key = nullptr;    // "Quality =" in inkdesk.cfg; nullptr: not kept there
  int command_count = 0;            // printCode's command numbers, by value index
  int16_t commands[kMaxCommands] = {};
  uint8_t param[2] = {};
  Carrier carrier = Carrier::none;
  uint32_t codes[kMaxCommands] = {};  // what the command sends for each value
  int reply_at = -1;                  // the reply field's first byte; -1: never read back
  // The printer's codes in the reply when they are not the command's (the symbol sets, and a
  // setting with no command of its own).
  int reply_count = 0;  // 0: the command's codes
  uint32_t reply_codes[kMaxCommands] = {};
  int16_t reply_other = kKeep;  // the value an unlisted reply code gives
  bool is_count = false;        // a number (the lines), not an index into a list
};

// Every row, in the order of the menus (which is the order of inkdesk.cfg's keys).
std::span<const SettingRow> setting_rows();

// The row for a menu position now (the ink saver's is the installed cartridge's); nullptr for
// positions that have none.
const SettingRow* option_row(int menu, int row);
// The row with this name; nullptr when none has it.
const SettingRow* setting_named(const char* name);

// The list a row opens now: the top margin's labels depend on paper and orientation.
const ValueList* row_list(int menu, int row);
// The global a row shows and sets now: the ink saver is the installed cartridge's.
int16_t* row_variable(int menu, int row);
// How many values the row's list offers now: three fonts in landscape, else the whole list.
int row_items(int menu, int row);

// Whether a row's labels depend on other settings (the top margin's on paper and orientation), so
// that a value can only be named once the printer's settings are known.
bool row_labels_vary(int menu, int row);
// A row's list is about to be offered: the alignment pattern starts at No. 1 each time, and a
// value the list no longer offers (a font landscape cannot turn) gives way to the first.
void offer_row(int menu, int row);

// The top-margin labels for PAPER and ORIENTATION.
const ValueList* top_margin_list();

// The label of value index i, or nullptr when the list has no such value.
const char* value_label(const ValueList* list, int i);

// The lines per page the typed entry accepts (menu 1, row 5), and what the printer and the
// configuration file can hold.
constexpr int kLinesMin = 5, kLinesMax = 128;
constexpr int kLinesHeldMin = 1, kLinesHeldMax = 999;

// A value the printer cannot combine with a value of another setting: choosing it sets the other
// setting to `instead` as well (its command follows the choice's) when it holds `conflict`.
struct Partner {
  int menu, row, value;
  int other_menu, other_row;
  int16_t conflict, instead;
};
// The partner of a choice; nullptr for a choice that has none.
const Partner* partner_of(int menu, int row, int value);

// The values a row's global may hold: its list's indexes, or the lines the printer keeps.
int lowest_value(const SettingRow& r);
int highest_value(const SettingRow& r);

}  // namespace panel
