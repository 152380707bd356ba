// The viewer keeps up to 400 rows of the file, each one read of at most 58 characters, and shows
// six at a time (hbox/rows.h).
#include "installer/viewer.h"

#include <cstdio>

#include "hbox/hbox.h"
#include "hbox/press.h"
#include "hbox/rows.h"
#include "installer/inst.h"
#include "installer/messages.h"
#include "installer/window.h"
#include "pc/dos/crt.h"
#include "toolkit/display/image.h"
#include "toolkit/display/surface.h"
#include "toolkit/input/keyboard.h"
#include "toolkit/input/keys.h"
#include "toolkit/input/mouse.h"

namespace inst {

using namespace tk::keys;

namespace {

constexpr int kMaxRows = 400, kRowBytes = 60, kReadLimit = 59;
constexpr int kPanelColour = 1, kMarkColour = 3;

char rows[kMaxRows][kRowBytes];
// Six rows in the text area; a row never shows more than one read.
hbox::RowView view{rows[0], kRowBytes, 0,  kReadLimit - 1, 83, 305, 15, 6, 80, 305,
                   548,     395,       15, kPanelColour};

bool read_rows(const char* txt_file) {
  char path[sizeof invocation_path + 16];
  if (std::snprintf(path, sizeof path, "%s%s", invocation_path, txt_file) >= int(sizeof path))
    return false;
  pc::crt::File* f = pc::crt::fopen(path, "r");
  if (!f) return false;
  int line = 0;
  while (line < kMaxRows && pc::crt::fgets(rows[line], kReadLimit, f)) ++line;
  pc::crt::fclose(f);
  view.count = line;
  return true;
}

void draw_panel() {
  hbox::hbox3b(76, 301, 564, 399, kPanelColour);
  for (int k = 0; k < 8; ++k) {
    tk::hhline(557 - k, 301 + k, 2 * k, kMarkColour);
    tk::hhline(550 + k, 390 + k, 14 - 2 * k, kMarkColour);
  }
  hbox::show_rows(view);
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
    if (hbox::step_rows(view, key) == 0) beep_ok();
  }
  help_box();
}

}  // namespace inst
