#pragma once
// Host keys to what a US keyboard BIOS puts into its buffer.
#include <SDL.h>

#include <cstdint>

namespace pc {

// The PC scan code of an SDL physical key (0 when the old BIOS services never see it). For the
// numeric pad with Num Lock on, *digit_word gets the digit's key word.
uint8_t pc_scan_of(SDL_Scancode sc, bool numlock, uint16_t* digit_word);
// The BIOS key word for a key press with SDL modifiers, or 0 when nothing would be stored.
uint16_t bios_word_for(SDL_Scancode sc, uint16_t mod);
// The BIOS shift-flag byte for SDL modifiers.
uint8_t bios_shift_flags(uint16_t mod);
// Alt-Enter (either Enter key, Ctrl not held) switches the window between full screen and back;
// the BIOS stores no word for it, so no program ever sees it.
bool toggles_full_screen(SDL_Scancode sc, uint16_t mod);

}  // namespace pc
