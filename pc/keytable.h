#pragma once
// The key words a US keyboard BIOS stores (scan code * 256 + character) for each key, plain and
// with Shift, Ctrl or Alt; 0 where the first-generation services report nothing.
#include <cstdint>

namespace pc {

struct KeyWords {
  uint8_t scan;
  uint16_t normal, shift, ctrl, alt;
};

// The key with this PC scan code (set 1), or nullptr.
const KeyWords* key_by_scan(uint8_t scan);

// The word for a key with the held modifiers: Alt wins over Ctrl, Ctrl over Shift; Caps Lock
// swaps the case of letters. 0 when the BIOS would not report the combination.
uint16_t key_word(uint8_t scan, bool shift, bool ctrl, bool alt, bool caps = false);

// Shift-flag bits of the BIOS data area.
constexpr uint8_t kRightShift = 0x01, kLeftShift = 0x02, kCtrl = 0x04, kAlt = 0x08,
                  kScrollLock = 0x10, kNumLock = 0x20, kCapsLock = 0x40, kInsert = 0x80;

}  // namespace pc
