#pragma once
// Turns what the display adapter shows into 32-bit pixels (0x00RRGGBB) with the standard
// 16-colour palette (Hercules: black and white). Nothing else reads display memory.
#include <cstdint>
#include <vector>

namespace pc {

class Machine;

struct Frame {
  int width = 0, height = 0;  // 0 x 0 while the card is in a text mode
  std::vector<uint32_t> pixels;
};

// Fills frame (reusing its storage) with the current picture.
void scanout(Machine& m, Frame& frame);

// The standard EGA/VGA default palette, index 0-15.
inline constexpr uint32_t kPalette16[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace pc
