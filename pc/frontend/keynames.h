#pragma once
// Key names of the automation script ("Enter", "F1", "Alt-X", "a") turned into the key words a
// US keyboard BIOS stores for them.
#include <cstdint>
#include <string_view>

namespace pc {

// The key word for a name, or 0 when the name is unknown. Names other than a single character
// are matched without regard to case ("enter", "alt-x"); a single character is taken as typed.
uint16_t key_word_by_name(std::string_view name);

// The key word for one typed character (printable ASCII, or tab), or 0 when no US key types it.
uint16_t key_word_for_char(char c);

}  // namespace pc
