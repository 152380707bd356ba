#include "pc/frontend/sdl/sdl_keys.h"

#include "pc/frontend/keymap.h"
#include "pc/keytable.h"

namespace pc {

// SDL's scancodes are the keys' USB usages, by which the shared table finds them.
uint16_t bios_word_for(SDL_Scancode sc, uint16_t mod) {
  const PhysicalKey* k = physical_key_by_usb(uint16_t(sc));
  return k ? bios_word_of(*k, bios_shift_flags(mod)) : 0;
}

uint8_t bios_shift_flags(uint16_t mod) {
  uint8_t f = 0;
  if (mod & KMOD_RSHIFT) f |= kRightShift;
  if (mod & KMOD_LSHIFT) f |= kLeftShift;
  if (mod & KMOD_CTRL) f |= kCtrl;
  if (mod & KMOD_ALT) f |= kAlt;
  if (mod & KMOD_SCROLL) f |= kScrollLock;
  if (mod & KMOD_NUM) f |= kNumLock;
  if (mod & KMOD_CAPS) f |= kCapsLock;
  return f;
}

bool toggles_full_screen(SDL_Scancode sc, uint16_t mod) {
  return (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && (mod & KMOD_ALT) &&
         !(mod & KMOD_CTRL);
}

}  // namespace pc
