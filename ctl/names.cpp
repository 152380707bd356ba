// The command-line names of the settings beside the rows of the panel's table they stand for.
#include "ctl/names.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "panel/printer/state.h"

namespace ctl {

namespace {

// What the help adds to a setting's values.
struct Note {
  const char* name;
  const char* text;
};
const Note kNotes[] = {
    {"top-margin",
     " (for portrait sheets; envelopes and landscape have six of their own, which inkctl "
     "settings shows)"},
    {"ink-saver", " (for the cartridge that is in)"},
    {"font", " (in landscape only the first three)"},
};

const char* note_of(const char* name) {
  for (const Note& n : kNotes)
    if (std::strcmp(n.name, name) == 0) return n.text;
  return "";
}

// The rows of the Printer Settings and Print Setup menus that keep a value, each once.
std::vector<Setting> from_table() {
  std::vector<Setting> v;
  for (const panel::SettingRow& r : panel::setting_rows()) {
    if (!r.name || !r.variable || r.menu < 0 || r.menu > 1) continue;
    if (!v.empty() && v.back().menu == r.menu && v.back().row == r.row) continue;
    v.push_back({r.name, r.menu, r.row, panel::row_labels_vary(r.menu, r.row), note_of(r.name)});
  }
  return v;
}

// Trimmed, blanks collapsed, and in lower case when fold is set.
std::string normal(std::string_view s, bool fold) {
  std::string out;
  bool blank = false;
  for (char c : s) {
    if (c == ' ' || c == '\t') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += fold ? char(std::tolower(static_cast<unsigned char>(c))) : c;
  }
  return out;
}

}  // namespace

std::span<const Setting> settings() {
  static const std::vector<Setting> all = from_table();
  return all;
}

const Setting* find_setting(std::string_view name) {
  const std::string want = normal(name, true);
  for (const Setting& s : settings())
    if (want == s.name) return &s;
  return nullptr;
}

bool takes_number(const Setting& s) {
  const panel::SettingRow* r = panel::option_row(s.menu, s.row);
  return r && r->is_count;
}

std::string value_name(const char* label) {
  return label ? normal(label, false) : std::string();
}

int find_value(const panel::ValueList* list, int count, std::string_view value) {
  const std::string want = normal(value, true);
  if (want.empty()) return kNoValue;
  int found = kNoValue;
  for (int i = 0; i < count; ++i) {
    const char* label = panel::value_label(list, i);
    if (!label) break;
    const std::string name = normal(label, true);
    if (name == want) return i;
    if (name.size() > want.size() && name.compare(0, want.size(), want) == 0 &&
        name[want.size()] == ' ')
      found = found == kNoValue ? i : kAmbiguous;
  }
  return found;
}

std::string value_names(const panel::ValueList* list, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    const char* label = panel::value_label(list, i);
    if (!label) break;
    if (!out.empty()) out += ", ";
    out += value_name(label);
  }
  return out;
}

Current current(const Setting& s) {
  Current c;
  c.list = panel::row_list(s.menu, s.row);
  c.count = panel::row_items(s.menu, s.row);
  const int16_t* v = panel::row_variable(s.menu, s.row);
  c.value = v ? *v : 0;
  return c;
}

std::string current_text(const Setting& s) {
  const Current c = current(s);
  if (!c.list) return std::to_string(c.value);
  return value_name(panel::value_label(c.list, c.value));
}

}  // namespace ctl
