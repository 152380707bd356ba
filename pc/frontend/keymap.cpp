/*
 * Turns a host key into the word a BIOS keyboard read would give. A front-end finds the key's
 * entry by USB usage or by browser code, then passes it with the current modifier flags to
 * bios_word_of. Number pad digits are built here; the other words come from key_word. The table is
 * constant, so nothing is kept between calls.
 */
#include "pc/frontend/keymap.h"

#include "pc/keytable.h"

namespace pc {

namespace {

// The look-ups stop at the first match, so usb and code must stay unique. Scan codes may repeat:
// Enter and NumpadEnter share 0x1C, ArrowUp and Numpad8 share 0x48. A pad_digit of 0 keeps the
// arrow from typing a digit under Num Lock.
constexpr PhysicalKey kKeys[] = {
    {4, "KeyA", 0x1E, 0},          {5, "KeyB", 0x30, 0},
    {6, "KeyC", 0x2E, 0},          {7, "KeyD", 0x20, 0},
    {8, "KeyE", 0x12, 0},          {9, "KeyF", 0x21, 0},
    {10, "KeyG", 0x22, 0},         {11, "KeyH", 0x23, 0},
    {12, "KeyI", 0x17, 0},         {13, "KeyJ", 0x24, 0},
    {14, "KeyK", 0x25, 0},         {15, "KeyL", 0x26, 0},
    {16, "KeyM", 0x32, 0},         {17, "KeyN", 0x31, 0},
    {18, "KeyO", 0x18, 0},         {19, "KeyP", 0x19, 0},
    {20, "KeyQ", 0x10, 0},         {21, "KeyR", 0x13, 0},
    {22, "KeyS", 0x1F, 0},         {23, "KeyT", 0x14, 0},
    {24, "KeyU", 0x16, 0},         {25, "KeyV", 0x2F, 0},
    {26, "KeyW", 0x11, 0},         {27, "KeyX", 0x2D, 0},
    {28, "KeyY", 0x15, 0},         {29, "KeyZ", 0x2C, 0},
    {30, "Digit1", 0x02, 0},       {31, "Digit2", 0x03, 0},
    {32, "Digit3", 0x04, 0},       {33, "Digit4", 0x05, 0},
    {34, "Digit5", 0x06, 0},       {35, "Digit6", 0x07, 0},
    {36, "Digit7", 0x08, 0},       {37, "Digit8", 0x09, 0},
    {38, "Digit9", 0x0A, 0},       {39, "Digit0", 0x0B, 0},
    {40, "Enter", 0x1C, 0},        {41, "Escape", 0x01, 0},
    {42, "Backspace", 0x0E, 0},    {43, "Tab", 0x0F, 0},
    {44, "Space", 0x39, 0},        {45, "Minus", 0x0C, 0},
    {46, "Equal", 0x0D, 0},        {47, "BracketLeft", 0x1A, 0},
    {48, "BracketRight", 0x1B, 0}, {49, "Backslash", 0x2B, 0},
    {51, "Semicolon", 0x27, 0},    {52, "Quote", 0x28, 0},
    {53, "Backquote", 0x29, 0},    {54, "Comma", 0x33, 0},
    {55, "Period", 0x34, 0},       {56, "Slash", 0x35, 0},
    {58, "F1", 0x3B, 0},           {59, "F2", 0x3C, 0},
    {60, "F3", 0x3D, 0},           {61, "F4", 0x3E, 0},
    {62, "F5", 0x3F, 0},           {63, "F6", 0x40, 0},
    {64, "F7", 0x41, 0},           {65, "F8", 0x42, 0},
    {66, "F9", 0x43, 0},           {67, "F10", 0x44, 0},
    {68, "F11", 0x57, 0},          {69, "F12", 0x58, 0},
    {73, "Insert", 0x52, 0},       {74, "Home", 0x47, 0},
    {75, "PageUp", 0x49, 0},       {76, "Delete", 0x53, 0},
    {77, "End", 0x4F, 0},          {78, "PageDown", 0x51, 0},
    {79, "ArrowRight", 0x4D, 0},   {80, "ArrowLeft", 0x4B, 0},
    {81, "ArrowDown", 0x50, 0},    {82, "ArrowUp", 0x48, 0},
    {88, "NumpadEnter", 0x1C, 0},  {89, "Numpad1", 0x4F, '1'},
    {90, "Numpad2", 0x50, '2'},    {91, "Numpad3", 0x51, '3'},
    {92, "Numpad4", 0x4B, '4'},    {93, "Numpad5", 0x4C, '5'},
    {94, "Numpad6", 0x4D, '6'},    {95, "Numpad7", 0x47, '7'},
    {96, "Numpad8", 0x48, '8'},    {97, "Numpad9", 0x49, '9'},
    {98, "Numpad0", 0x52, '0'},    {99, "NumpadDecimal", 0x53, '.'},
};

}  // namespace

// The pointer leads into the static table, so it stays valid and is not to be freed. A key without
// an entry gives nullptr, which a caller must check before bios_word_of, as that takes a
// reference.
const PhysicalKey* physical_key_by_usb(uint16_t usb) {
  for (const PhysicalKey& k : kKeys)
    if (k.usb == usb) return &k;
  return nullptr;
}

const PhysicalKey* physical_key_by_code(std::string_view code) {
  for (const PhysicalKey& k : kKeys)
    if (k.code == code) return &k;
  return nullptr;
}

uint16_t bios_word_of(const PhysicalKey& k, uint8_t flags) {
  const bool shift = flags & (kLeftShift | kRightShift), ctrl = flags & kCtrl, alt = flags & kAlt;
  // With Num Lock on and no other modifier, Numpad8 gives 0x48 in the high byte and '8' (0x38) in
  // the low one: 0x4838. Shift, Ctrl or Alt sends the pad key to key_word instead, as does Num
  // Lock off.
  if (k.pad_digit && (flags & kNumLock) && !shift && !ctrl && !alt)
    return uint16_t(k.scan << 8 | uint8_t(k.pad_digit));
  return key_word(k.scan, shift, ctrl, alt, flags & kCapsLock);
}

}  // namespace pc
