#include "pc/frontend/sdl/sdl_keys.h"

#include "pc/keytable.h"

namespace pc {

// Physical key positions as a US keyboard's scan codes (set 1). Keys the first-generation BIOS
// services never report (the Windows keys, the menu key) are left out.
uint8_t pc_scan_of(SDL_Scancode sc, bool numlock, uint16_t* digit_word) {
  *digit_word = 0;
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
    static const uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                         0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                         0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    return kLetters[sc - SDL_SCANCODE_A];
  }
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return uint8_t(0x02 + (sc - SDL_SCANCODE_1));
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10)
    return uint8_t(0x3B + (sc - SDL_SCANCODE_F1));
  // The numeric pad: digits with Num Lock, cursor keys without.
  struct Pad {
    SDL_Scancode sc;
    uint8_t scan;
    char digit;
  };
  static const Pad kPad[] = {
      {SDL_SCANCODE_KP_7, 0x47, '7'},      {SDL_SCANCODE_KP_8, 0x48, '8'},
      {SDL_SCANCODE_KP_9, 0x49, '9'},      {SDL_SCANCODE_KP_4, 0x4B, '4'},
      {SDL_SCANCODE_KP_5, 0x4C, '5'},      {SDL_SCANCODE_KP_6, 0x4D, '6'},
      {SDL_SCANCODE_KP_1, 0x4F, '1'},      {SDL_SCANCODE_KP_2, 0x50, '2'},
      {SDL_SCANCODE_KP_3, 0x51, '3'},      {SDL_SCANCODE_KP_0, 0x52, '0'},
      {SDL_SCANCODE_KP_PERIOD, 0x53, '.'},
  };
  for (const Pad& p : kPad)
    if (p.sc == sc) {
      if (numlock) *digit_word = uint16_t(p.scan << 8 | uint8_t(p.digit));
      return p.scan;
    }
  switch (sc) {
    case SDL_SCANCODE_ESCAPE:
      return 0x01;
    case SDL_SCANCODE_MINUS:
      return 0x0C;
    case SDL_SCANCODE_EQUALS:
      return 0x0D;
    case SDL_SCANCODE_BACKSPACE:
      return 0x0E;
    case SDL_SCANCODE_TAB:
      return 0x0F;
    case SDL_SCANCODE_LEFTBRACKET:
      return 0x1A;
    case SDL_SCANCODE_RIGHTBRACKET:
      return 0x1B;
    case SDL_SCANCODE_RETURN:
      return 0x1C;
    case SDL_SCANCODE_KP_ENTER:
      return 0x1C;
    case SDL_SCANCODE_SEMICOLON:
      return 0x27;
    case SDL_SCANCODE_APOSTROPHE:
      return 0x28;
    case SDL_SCANCODE_GRAVE:
      return 0x29;
    case SDL_SCANCODE_BACKSLASH:
      return 0x2B;
    case SDL_SCANCODE_COMMA:
      return 0x33;
    case SDL_SCANCODE_PERIOD:
      return 0x34;
    case SDL_SCANCODE_SLASH:
      return 0x35;
    case SDL_SCANCODE_SPACE:
      return 0x39;
    case SDL_SCANCODE_F11:
      return 0x57;
    case SDL_SCANCODE_F12:
      return 0x58;
    case SDL_SCANCODE_HOME:
      return 0x47;
    case SDL_SCANCODE_UP:
      return 0x48;
    case SDL_SCANCODE_PAGEUP:
      return 0x49;
    case SDL_SCANCODE_LEFT:
      return 0x4B;
    case SDL_SCANCODE_RIGHT:
      return 0x4D;
    case SDL_SCANCODE_END:
      return 0x4F;
    case SDL_SCANCODE_DOWN:
      return 0x50;
    case SDL_SCANCODE_PAGEDOWN:
      return 0x51;
    case SDL_SCANCODE_INSERT:
      return 0x52;
    case SDL_SCANCODE_DELETE:
      return 0x53;
    default:
      return 0;
  }
}

uint16_t bios_word_for(SDL_Scancode sc, uint16_t mod) {
  bool numlock = (mod & KMOD_NUM) != 0;
  bool shift = (mod & KMOD_SHIFT) != 0;
  bool ctrl = (mod & KMOD_CTRL) != 0;
  bool alt = (mod & KMOD_ALT) != 0;
  uint16_t digit = 0;
  uint8_t scan = pc_scan_of(sc, numlock && !shift, &digit);
  if (!scan) return 0;
  if (digit && !ctrl && !alt) return digit;
  return key_word(scan, shift, ctrl, alt, (mod & KMOD_CAPS) != 0);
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
