#pragma once
// The window's keys to what a US keyboard BIOS puts into its buffer, through the key table that
// the browser page shares (pc/frontend/keymap.h).
#include <SDL.h>

#include <cstdint>

namespace pc {

// The BIOS key word for a key press with SDL modifiers, or 0 when nothing would be stored.
uint16_t bios_word_for(SDL_Scancode sc, uint16_t mod);
// The BIOS shift-flag byte for SDL modifiers.
uint8_t bios_shift_flags(uint16_t mod);
// Alt-Enter (either Enter key, Ctrl not held) switches the window between full screen and back;
// the BIOS stores no word for it, so no program ever sees it.
bool toggles_full_screen(SDL_Scancode sc, uint16_t mod);

}  // namespace pc
