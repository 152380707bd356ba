// The help viewer keeps up to 201 rows of the file, each one read of at most 64 characters, and
// shows six at a time; moving by a row scrolls the text area by one row and prints only the row
// that came into view.
#include <cstring>

#include "hbox/hbox.h"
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
constexpr int kCells = kReadLimit - 1;  // a row never shows more than one read
constexpr int kShown = 6, kPageRows = 5;
constexpr int kTextX = 60, kTopY = 335, kBottomY = 410, kRowStep = 15;
constexpr int kAreaX1 = 30, kAreaY1 = 335, kAreaX2 = 598, kAreaY2 = 425;
constexpr int kPanelColour = 1, kMarkColour = 3, kTextColour = 15;

char rows[kMaxRows][kRowBytes];
int line = 0;  // rows read
int j = 0;     // the row below the last one shown

void print_row(int r, int y) {
  if (r >= 0 && r < line) Outprintf_row(kTextX, y, rows[r], kTextColour, kCells);
}

void draw_panel() {
  hbox3b(26, 330, 613, 428, kPanelColour);
  for (int k = 0; k < 8; ++k) {
    tk::hhline(607 - k, 331 + k, 2 * k, kMarkColour);
    tk::hhline(600 + k, 420 + k, 14 - 2 * k, kMarkColour);
  }
  for (int r = 0; r < kShown; ++r) print_row(r, kTopY + kRowStep * r);
  j = kShown;
}

// The scrolls clear the row they uncover with the window's background: the panel's blue.
bool at_top() {
  return j <= kShown;
}
void row_up() {
  tk::_CW->backcolor = kPanelColour;
  tk::hbackscrollpxy(kAreaX1, kAreaY1, kAreaX2, kAreaY2, kRowStep);
  print_row(j - kShown - 1, kTopY);
  --j;
}
bool at_end() {
  return j >= line;
}
void row_down() {
  tk::_CW->backcolor = kPanelColour;
  tk::hscrollpxy(kAreaX1, kAreaY1, kAreaX2, kAreaY2, kRowStep);
  print_row(j, kBottomY);
  ++j;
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
  switch (key) {
    case kUp:
      if (at_top())
        beep_ok();
      else
        row_up();
      break;
    case kPgUp:
      if (at_top()) beep_ok();
      for (int k = 0; k < kPageRows && !at_top(); ++k) row_up();
      break;
    case kDown:
      if (at_end())
        beep_ok();
      else
        row_down();
      break;
    case kPgDn:
      if (at_end()) beep_ok();
      for (int k = 0; k < kPageRows && !at_end(); ++k) row_down();
      break;
    default:
      break;
  }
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
      result_msg(MSG_Result_Filenot, 4);
      return 0;
    }
    line = 0;
    while (line < kMaxRows && pc::crt::fgets(rows[line], kReadLimit, in.f)) ++line;
  }
  draw_panel();
  tk::meq_clrallevn();  // what is left of the click that opened the viewer
  int close = -1;
  while (close < 0) {
    check_printer();
    tk::_CW->backcolor = kPanelColour;
    int key = tk::getkey();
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
