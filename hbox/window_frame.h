// One button, menu row or list entry: its grid cell and its inclusive rectangle.
#pragma once

#include <cstdint>

namespace hbox {

struct window_frame {
  int16_t startx, starty, topx, topy, endx, endy;
};

}  // namespace hbox
