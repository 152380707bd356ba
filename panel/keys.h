#pragma once
// The key codes the panel's loops dispatch on (getkey's: the character, else scan code * 256),
// and the two pseudo codes for a click on a main button and on a row or entry.
namespace panel {

constexpr int kTab = 9, kEnter = 13, kEsc = 27;
constexpr int kShiftTab = 0x0F00, kUp = 0x4800, kDown = 0x5000, kLeft = 0x4B00, kRight = 0x4D00;
constexpr int kPgUp = 0x4900, kPgDn = 0x5100;
constexpr int kF1 = 0x3B00, kF2 = 0x3C00, kAltP = 0x1900, kAltX = 0x2D00;
constexpr int kClickButton = 224, kClickRow = 225;

}  // namespace panel
