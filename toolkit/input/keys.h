#pragma once
// The key codes getkey gives (the character for a key that has one, else the BIOS scan code *
// 256), named for the programs' loops. A program takes them with `using namespace tk::keys`.
namespace tk {
inline namespace keys {

constexpr int kTab = 9, kEnter = 13, kEsc = 27;
constexpr int kShiftTab = 0x0F00, kUp = 0x4800, kDown = 0x5000, kLeft = 0x4B00, kRight = 0x4D00;
constexpr int kPgUp = 0x4900, kPgDn = 0x5100;
constexpr int kF1 = 0x3B00, kF2 = 0x3C00, kAltP = 0x1900, kAltX = 0x2D00;

}  // namespace keys
}  // namespace tk
