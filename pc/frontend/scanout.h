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
extern const uint32_t kPalette16[16];

}  // namespace pc
