#include "pc/frontend/keynames.h"

#include <cctype>
#include <string>

#include "pc/keytable.h"
#include "pc/settings.h"

namespace pc {

namespace {
struct Named {
  const char* name;  // lower case
  uint8_t scan;
  bool shift, ctrl;
};
constexpr Named kNamed[] = {
    {"enter", 0x1C, false, false},
    {"esc", 0x01, false, false},
    {"tab", 0x0F, false, false},
    {"shift-tab", 0x0F, true, false},
    {"up", 0x48, false, false},
    {"down", 0x50, false, false},
    {"left", 0x4B, false, false},
    {"right", 0x4D, false, false},
    {"home", 0x47, false, false},
    {"end", 0x4F, false, false},
    {"pgup", 0x49, false, false},
    {"pgdn", 0x51, false, false},
    {"ins", 0x52, false, false},
    {"del", 0x53, false, false},
    {"backspace", 0x0E, false, false},
    {"ctrl-left", 0x4B, false, true},
    {"ctrl-right", 0x4D, false, true},
    {"shift-space", 0x39, true, false},
    {"space", 0x39, false, false},
    // The names other tools give the same keys.
    {"escape", 0x01, false, false},
    {"return", 0x1C, false, false},
    {"insert", 0x52, false, false},
    {"delete", 0x53, false, false},
    {"pageup", 0x49, false, false},
    {"pagedown", 0x51, false, false},
};

// The scan code of the key that types this character, and whether Shift is needed.
bool find_char(char c, uint8_t* scan, bool* shift) {
  for (int s = 1; s < 0x40; ++s) {
    const KeyWords* k = key_by_scan(uint8_t(s));
    if (!k) continue;
    if ((k->normal & 0xFF) == uint8_t(c)) {
      *scan = uint8_t(s), *shift = false;
      return true;
    }
    if ((k->shift & 0xFF) == uint8_t(c)) {
      *scan = uint8_t(s), *shift = true;
      return true;
    }
  }
  return false;
}
}  // namespace

namespace {
KeyPress press(uint8_t scan, bool shift, bool ctrl, bool alt) {
  uint16_t w = key_word(scan, shift, ctrl, alt);
  if (!w) return {};
  return {w, uint8_t((shift ? kLeftShift : 0) | (ctrl ? kCtrl : 0) | (alt ? kAlt : 0))};
}
}  // namespace

KeyPress key_for_char(char c) {
  if (c == '\t') return press(0x0F, false, false, false);
  if (c < 0x20 || c > 0x7E) return {};
  uint8_t scan;
  bool shift;
  if (!find_char(c, &scan, &shift)) return {};
  return press(scan, shift, false, false);
}

KeyPress key_by_name(std::string_view name) {
  if (name.size() == 1) return key_for_char(name[0]);
  std::string l = lower(name);
  for (const Named& n : kNamed)
    if (l == n.name) return press(n.scan, n.shift, n.ctrl, false);
  if (l.size() >= 2 && l[0] == 'f') {
    int f = 0;
    for (size_t i = 1; i < l.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(l[i])) || f > 12) return {};
      f = f * 10 + (l[i] - '0');
    }
    if (f < 1 || f > 12 || l[1] == '0') return {};
    return press(uint8_t(f <= 10 ? 0x3B + f - 1 : 0x57 + f - 11), false, false, false);
  }
  // Alt-<letter or digit>, Ctrl-<letter>.
  bool alt = l.rfind("alt-", 0) == 0, ctrl = l.rfind("ctrl-", 0) == 0;
  if (!alt && !ctrl) return {};
  std::string_view rest = std::string_view(l).substr(alt ? 4 : 5);
  if (rest.size() != 1) return {};
  char c = rest[0];
  bool letter = c >= 'a' && c <= 'z', digit = c >= '0' && c <= '9';
  if (!letter && !(alt && digit)) return {};
  uint8_t scan;
  bool shift;
  if (!find_char(c, &scan, &shift)) return {};
  return press(scan, false, ctrl, alt);
}

uint16_t key_word_for_char(char c) {
  return key_for_char(c).word;
}

uint16_t key_word_by_name(std::string_view name) {
  return key_by_name(name).word;
}

}  // namespace pc
