// The viewer keeps up to 400 rows of the file, each one read of at most 58 characters, and shows
// six at a time; a step of one row scrolls the text area and prints only the row that came into
// view.
#include "installer/viewer.h"

#include <cstdio>

#include "hbox/hbox.h"
#include "installer/inst.h"
#include "installer/messages.h"
#include "installer/window.h"
#include "panel/keys.h"
#include "pc/dos/crt.h"
#include "toolkit/display/image.h"
#include "toolkit/display/surface.h"
#include "toolkit/input/keyboard.h"
#include "toolkit/input/mouse.h"

namespace inst {

using namespace panel;  // key codes

namespace {

constexpr int kMaxRows = 400, kRowBytes = 60, kReadLimit = 59;
constexpr int kCells = kReadLimit - 1;
constexpr int kShown = 6, kPageRows = 5;
constexpr int kTextX = 83, kTopY = 305, kBottomY = 380, kRowStep = 15;
constexpr int kAreaX1 = 80, kAreaY1 = 305, kAreaX2 = 548, kAreaY2 = 395;
constexpr int kPanelColour = 1, kMarkColour = 3, kTextColour = 15;

char rows[kMaxRows][kRowBytes];
int line = 0;  // rows read
int j = 0;     // the row below the last one shown

void print_row(int r, int y) {
  if (r >= 0 && r < line) panel::Outprintf_row(kTextX, y, rows[r], kTextColour, kCells);
}

bool read_rows(const char* txt_file) {
  char path[sizeof invocation_path + 16];
  if (std::snprintf(path, sizeof path, "%s%s", invocation_path, txt_file) >= int(sizeof path))
    return false;
  pc::crt::File* f = pc::crt::fopen(path, "r");
  if (!f) return false;
  line = 0;
  while (line < kMaxRows && pc::crt::fgets(rows[line], kReadLimit, f)) ++line;
  pc::crt::fclose(f);
  return true;
}

void draw_panel() {
  panel::hbox3b(76, 301, 564, 399, kPanelColour);
  for (int k = 0; k < 8; ++k) {
    tk::hhline(557 - k, 301 + k, 2 * k, kMarkColour);
    tk::hhline(550 + k, 390 + k, 14 - 2 * k, kMarkColour);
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

// What a press means: Up or Down in the upper or lower part of the box, Esc for a right press
// or a press outside the box, nothing between the two parts.
int press_key() {
  int x = 0, y = 0;
  const int press = take_press(&x, &y);
  if (press == kRightPress) return kEsc;
  if (press != kLeftPress) return 0;
  if (x < 75 || x > 565 || y < 300 || y > 400) return kEsc;
  if (between(75, x, 565) && between(300, y, 340)) return kUp;
  if (between(75, x, 565) && between(360, y, 400)) return kDown;
  return 0;
}

bool closes(int key) {
  if (key == kEsc) return true;
  const int upper = key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
  return upper == 'P' || upper == 'D' || upper == 'I' || upper == 'S' || upper == 'C';
}

// Up to `rows` single-row steps (negative: up); beep_ok when not even one is possible.
void move(int rows) {
  const bool up = rows < 0;
  int moved = 0;
  for (; moved < (up ? -rows : rows) && !(up ? at_top() : at_end()); ++moved)
    up ? row_up() : row_down();
  if (moved == 0) beep_ok();
}

void step(int key) {
  if (key == kUp) move(-1);
  if (key == kDown) move(1);
  if (key == kPgUp) move(-kPageRows);
  if (key == kPgDn) move(kPageRows);
}

}  // namespace

void view_txt(const char* txt_file) {
  if (!read_rows(txt_file ? txt_file : "")) {
    beep_ng();
    result_msg(MSG_Not_Found, 4);
    return;
  }
  draw_panel();
  tk::meq_clrallevn();  // what is left of the click that opened the viewer
  for (;;) {
    int key = tk::getkey();
    if (const int k = press_key()) key = k;
    if (closes(key)) break;
    step(key);
  }
  help_box();
}

}  // namespace inst
