#pragma once
// The installer's main window: its six focusable items (three labels in the upper half, three
// buttons below), the drawing of the whole window and the focus look.
#include <cstdint>

namespace inst {

// One item: where its label is printed, its highlight rectangle (inclusive) and its label.
struct window_frame {
  int16_t msgx, msgy, topx, topy, endx, endy;
  const char* title;
};

constexpr int kItems = 6;
enum Item { kPathBox = 0, kDeviceBox = 1, kPathField = 2, kStart = 3, kAbout = 4, kCancel = 5 };
extern const window_frame menu[kItems];

// The whole window from the current state, without any focus look.
void mainwin();
// The help box, which also clears whatever the help lines and messages left there.
void help_box();
// The path field in its idle look, showing Install_path.
void path_field();
// The check mark of box 0 (PATH) or 1 (driver) as its flag says, drawn by filling or marking.
void draw_mark(int box);

void unfocus(int item);
void focus(int item);
// Clears the result line, moves the focus look from one item to another and shows the help of
// the new one.
void focus_move(int from, int to);

}  // namespace inst
