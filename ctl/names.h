#pragma once
// The names inkctl gives the panel's settings on its command line, and the values they take. Both
// come from the link's settings table (panel/printer/settings.h): the names are its rows', the
// values the labels of the panel's own lists, trimmed, with runs of blanks taken as one and
// compared in any letter case, so a new row or label there is a new setting or value here.
#include <span>
#include <string>
#include <string_view>

#include "panel/printer/settings.h"

namespace ctl {

struct Setting {
  const char* name;
  int menu, row;  // the option row in the settings table
  // The top margin's labels follow the paper and the orientation the printer has, so a value
  // can only be checked once the printer's settings are known.
  bool labels_follow_state;
  const char* note;  // what the help adds to the values, or ""
};

// The settings the menus offer a list or a number for, in the order of the panel's menus.
std::span<const Setting> settings();
const Setting* find_setting(std::string_view name);
// The setting without a list: it takes a number (lines per page).
bool takes_number(const Setting& s);

// A label as a value name: trimmed, runs of blanks as one blank.
std::string value_name(const char* label);
// The index of value among the first count labels of list: the label it names whole, or else
// the one label that begins with it followed by a blank ("medium" for "Medium savings").
// kNoValue when none does, kAmbiguous when several begin with it.
constexpr int kNoValue = -1, kAmbiguous = -2;
int find_value(const panel::ValueList* list, int count, std::string_view value);
// The first count value names of list, as "LQ, Draft".
std::string value_names(const panel::ValueList* list, int count);

// The list, the number of values it offers now and the value it holds now, as the panel's item
// list would show them for the row.
struct Current {
  const panel::ValueList* list = nullptr;
  int count = 0;
  int value = 0;
};
Current current(const Setting& s);
// The setting's value now as text ("Draft", "60"); "" when the value has no label.
std::string current_text(const Setting& s);

}  // namespace ctl
