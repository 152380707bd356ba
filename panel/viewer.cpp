// The help viewer keeps up to 201 rows of the file, each one read of at most 64 characters, and
// shows six at a time (hbox/rows.h).
#include <cstring>

#include "panel/boxes.h"
#include "panel/keys.h"
#include "panel/mouse_main.h"
#include "panel/panel.h"
#include "panel/printer/status.h"
#include "panel/stream.h"
#include "panel/viewer.h"
#include "toolkit/display/image.h"
#include "toolkit/display/surface.h"
#include "toolkit/input/keyboard.h"
#include "toolkit/input/mouse.h"

namespace panel {

namespace {

constexpr int kMaxRows = 201, kRowBytes = 71, kReadLimit = 65;
constexpr int kPanelColour = 1, kMarkColour = 3;

char rows[kMaxRows][kRowBytes];
// Six rows in the text area; a row never shows more than one read.
RowView view{rows[0], kRowBytes, 0,  kReadLimit - 1, 60, 335, 15, 6, 30, 335,
             598,     425,       15, kPanelColour};

void draw_panel() {
  hbox3b(26, 330, 613, 428, kPanelColour);
  for (int k = 0; k < 8; ++k) {
    tk::hhline(607 - k, 331 + k, 2 * k, kMarkColour);
    tk::hhline(600 + k, 420 + k, 14 - 2 * k, kMarkColour);
  }
  show_rows(view);
}

bool inside(int x, int y, int x1, int y1, int x2, int y2) {
  return x1 < x && x < x2 && y1 < y && y < y2;
}

// What a press means in the viewer: a key to act on, or a closing result in *close.
int press_key(int* close) {
  int x = 0, y = 0;
  const int press = take_press(&x, &y);
  tk::meq_clrallevn();
  if (press == kRightPress) *close = 0;
  if (press != kLeftPress) return 0;
  if (inside(x, y, 25, 330, 615, 370)) return kUp;
  if (inside(x, y, 25, 390, 615, 430)) return kDown;
  if (inside(x, y, 475, 20, 627, 35)) {
    *close = 1;  // the F2 hint
  } else if (x < 25 || x > 615 || y < 330 || y > 430) {
    const bool f1_hint = 475 <= x && x <= 531 && 5 <= y && y <= 20;
    if (!f1_hint) *close = 0;
  }
  return 0;
}

void step(int key) {
  if (step_rows(view, key) == 0) beep_ok();
}

}  // namespace

void plain_help_box() {
  hbox3b(25, 329, 614, 429, 3);
}

int view_txt(const char* txt_file) {
  {
    Stream in(txt_file, "r");
    if (!in.f) {
      beep_ng();
      result_msg(MSG_Result_Clear, 0);  // a longer text there would show through
      result_msg(MSG_Result_Filenot, 4);
      return 0;
    }
    int line = 0;
    while (line < kMaxRows && pc::crt::fgets(rows[line], kReadLimit, in.f)) ++line;
    view.count = line;
  }
  draw_panel();
  tk::meq_clrallevn();  // what is left of the click that opened the viewer
  int close = -1;
  while (close < 0) {
    check_printer();
    tk::_CW->backcolor = kPanelColour;
    int key = tk::getkey();
    if (key == kAltX) exit_program();
    if (key == kEsc) close = 0;
    if (key == kF2) close = 1;
    if (close >= 0) break;
    if (int k = press_key(&close)) key = k;
    if (close < 0) step(key);
  }
  plain_help_box();
  return close;
}

void help_screens(bool help_first) {
  for (bool help = help_first; help ? view_txt(txt_help) : overview(); help = !help) {
  }
}

}  // namespace panel
