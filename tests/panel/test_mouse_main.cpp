#include <gtest/gtest.h>

#include "panel/mouse_main.h"
#include "toolkit/display/surface.h"
#include "toolkit/input/mouse.h"

namespace {

using hbox::window_frame;

// The main window's rectangles, as mainwin lays them out, and a four-entry item list.
void lay_out() {
  for (int i = 0; i < 4; ++i) {
    int16_t top = int16_t(i == 3 ? 251 : 100 + 37 * i);
    panel::mmenu[i] = window_frame{0, int16_t(i), 243, top, 401, int16_t(top + 28)};
  }
  for (int i = 0; i < 8; ++i)
    panel::smenu[i] =
        window_frame{0, int16_t(i), 441, int16_t(100 + 22 * i), 615, int16_t(122 + 22 * i)};
  for (int i = 0; i < 20; ++i)
    panel::ssm[i] =
        window_frame{0, int16_t(i), 443, int16_t(135 + 18 * i), 601, int16_t(153 + 18 * i)};
}

struct Case {
  int order, max_num, x, y, result;
};

const Case kCases[] = {
    // Main loop: buttons first (edges inclusive), then rows, then the hints (strict).
    {1, 0, 243, 100, 0},
    {1, 0, 401, 128, 0},
    {1, 0, 402, 128, -1},
    {1, 0, 243, 251, 3},
    {1, 0, 300, 240, -1},  // the gap above the Exit button
    {1, 0, 441, 100, 50},
    {1, 0, 500, 122, 50},  // a shared edge goes to the first row
    {1, 0, 615, 123, 51},
    {1, 0, 615, 276, 57},
    {1, 0, 476, 6, 101},
    {1, 0, 475, 6, -1},
    {1, 0, 531, 6, -1},
    {1, 0, 476, 20, -1},  // between the F1 and the F2 hint
    {1, 0, 626, 21, 102},
    {1, 0, 530, 301, 103},
    {1, 0, 614, 301, -1},
    {1, 0, 530, 321, -1},
    // Option menu: only rows up to max_num, then the buttons as 50 + index.
    {2, 2, 500, 150, 2},
    {2, 2, 500, 170, -1},
    {2, 6, 500, 240, 6},
    {2, 7, 500, 270, 7},
    {2, 40, 500, 270, 7},  // a count beyond the rows is held to them
    {2, 2, 300, 140, 51},
    {2, 2, 401, 279, 53},
    {2, 2, 476, 10, 101},
    // Item list.
    {3, 3, 443, 135, 0},
    {3, 3, 601, 153, 0},
    {3, 3, 500, 154, 1},
    {3, 3, 500, 207, 3},
    {3, 3, 500, 208, 99},  // below the last entry, above its buttons
    {3, 3, 444, 210, 31},
    {3, 3, 520, 226, 31},
    {3, 3, 443, 210, 99},
    {3, 3, 521, 210, 99},  // between the two buttons, which share the entries' width
    {3, 3, 522, 210, 99},
    {3, 3, 523, 210, 99},
    {3, 3, 524, 210, 32},
    {3, 3, 600, 226, 32},
    {3, 3, 601, 210, 99},
    {3, 3, 524, 227, 99},
    {3, 3, 300, 110, 50},
    {3, 3, 243, 100, 50},
    {3, 3, 300, 220, 100},  // the button column between two buttons
    {3, 3, 243, 220, -1},
    {3, 3, 441, 200, -1},  // the column's edge is not inside it
    {3, 3, 600, 300, -1},
    {3, 3, 600, 301, 103},
    {3, 0, 500, 160, 31},  // a one-entry list keeps its buttons under it
    {3, 0, 500, 180, 99},
    {3, -1, 500, 140, 99},  // no entries: neither entries nor list buttons
    {3, 99, 500, 480, 19},  // held to the twenty entries
    // Unknown orders test nothing, not even the hints.
    {0, 0, 476, 6, -1},
    {4, 0, 243, 100, -1},
};

TEST(MouseMain, HitTests) {
  lay_out();
  tk::window_t win{};
  tk::window_t* saved = tk::_CW;
  tk::_CW = &win;
  for (int left : {0, 10}) {
    win.left = int16_t(left);
    win.top = int16_t(left / 2);
    for (const Case& c : kCases) {
      tk::_moucurapx = int16_t(c.x + left);
      tk::_moucurapy = int16_t(c.y + left / 2);
      EXPECT_EQ(panel::mouse_main(c.order, c.max_num), c.result)
          << "order " << c.order << " max " << c.max_num << " at (" << c.x << ", " << c.y
          << ") window left " << left;
    }
  }
  tk::_CW = saved;
}

}  // namespace
