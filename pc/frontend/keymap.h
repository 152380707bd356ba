#pragma once
// Host keys by their place on a US keyboard, one table for every front-end that has a keyboard:
// the USB usage of the key (SDL's scancodes are these numbers), the name a browser gives it
// (KeyboardEvent.code) and the PC scan code (set 1). Keys the first-generation BIOS services
// never report (the Windows keys, the menu key) are not in it.
#include <cstdint>
#include <string_view>

namespace pc {

struct PhysicalKey {
  uint16_t usb;
  std::string_view code;
  uint8_t scan;
  char pad_digit;  // the numeric pad: what the key types with Num Lock on, else 0
};

const PhysicalKey* physical_key_by_usb(uint16_t usb);
const PhysicalKey* physical_key_by_code(std::string_view code);

// The BIOS key word for a press of k while the host holds the modifiers of `flags` (the BIOS
// shift-flag bits: kLeftShift, kRightShift, kCtrl, kAlt, kNumLock, kCapsLock), or 0 when nothing
// would be stored. The pad gives digits with Num Lock on and Shift up, cursor keys otherwise.
uint16_t bios_word_of(const PhysicalKey& k, uint8_t flags);

}  // namespace pc
