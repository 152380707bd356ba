#pragma once
// Turns what the display adapter shows into 32-bit pixels (0x00RRGGBB) with the standard
// 16-colour palette (Hercules: black and white), or into palette indexes for a front-end that
// sends them on. Nothing else reads display memory.
#include <cstdint>
#include <span>
#include <vector>

namespace pc {

class Machine;

struct Frame {
  int width = 0, height = 0;  // 0 x 0 while the card is in a text mode
  std::vector<uint32_t> pixels;
};

// Fills frame (reusing its storage) with the current picture.
void scanout(Machine& m, Frame& frame);

// The same picture as palette indexes, a byte a pixel, and the palette they index: the 16
// colours (Hercules: 0 black, 15 white) or, in mode 13h, the 256 of the VGA's power-on palette.
struct IndexFrame {
  int width = 0, height = 0;  // 0 x 0 while the card is in a text mode
  std::vector<uint8_t> pixels;
  std::span<const uint32_t> palette;
};
void scanout_indexes(Machine& m, IndexFrame& frame);

// The standard EGA/VGA default palette, index 0-15.
inline constexpr uint32_t kPalette16[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace pc
