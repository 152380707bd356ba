#pragma once
// Key names of the automation script ("Enter", "F1", "Alt-X", "a") turned into the key words a
// US keyboard BIOS stores for them, and the Shift, Ctrl or Alt key held to type them.
#include <cstdint>
#include <string_view>

namespace pc {

// A key as it is pressed: its BIOS word and the shift-flag bits held for it (kLeftShift, kCtrl,
// kAlt); word 0 when there is no such key.
struct KeyPress {
  uint16_t word = 0;
  uint8_t held = 0;
};
KeyPress key_by_name(std::string_view name);
KeyPress key_for_char(char c);

// The key word for a name, or 0 when the name is unknown. Names other than a single character
// are matched without regard to case ("enter", "alt-x"); a single character is taken as typed.
uint16_t key_word_by_name(std::string_view name);

// The key word for one typed character (printable ASCII, or tab), or 0 when no US key types it.
uint16_t key_word_for_char(char c);

}  // namespace pc
