// The dialogs poll keyboard and mouse and draw over what they cover; their caller redraws the
// main window where it needs it. Each starts with an empty mouse queue: the release of the
// click that opened it is its caller's.
#include "installer/dialogs.h"

#include "hbox/hbox.h"
#include "installer/inst.h"
#include "installer/messages.h"
#include "pc/services.h"
#include "toolkit/input/keyboard.h"
#include "toolkit/input/keys.h"
#include "toolkit/input/mouse.h"

namespace inst {

using namespace tk::keys;

namespace {

constexpr int kOverwrite = 1, kCancelled = 0;

void draw_warning_buttons(int selected) {
  hbox::hbox3b(210, 275, 310, 300, 7);
  hbox::hbox3b(330, 275, 430, 300, 7);
  if (selected == kOverwrite)
    hbox::hbox3a(213, 278, 307, 297, 7);
  else
    hbox::hbox3a(333, 278, 427, 297, 7);
  Outprintf2(225, 280, MSG_Overwrite, 0, 1);
  Outprintf2(355, 280, MSG_Cancel, 8, 1);
}

void draw_port_label(int i) {
  Outprintf2(198 + 100 * i, 305, MSG_LPT[i], 0, 1);
}

}  // namespace

int warning() {
  tk::meq_clrallevn();
  hbox::hbox3a(150, 150, 490, 330, 7);
  hbox::hbox3b(155, 155, 485, 325, 7);
  hbox::Outprintf(180, 170, MSG_Warning[0], 4);
  hbox::Outprintf(190, 200, MSG_Warning[1], 0);
  hbox::Outprintf(190, 220, MSG_Warning[2], 0);
  hbox::Outprintf(190, 240, Install_path, 1);
  int selected = kOverwrite;
  draw_warning_buttons(selected);
  for (;;) {
    int key = tk::getkey();
    int x = 0, y = 0;
    if (take_press(&x, &y) == kLeftPress && between(275, y, 300)) {
      if (between(210, x, 310)) selected = kOverwrite, key = kClickRow;
      if (between(330, x, 430)) selected = kCancelled, key = kClickRow;
    }
    if (key == kEnter || key == kClickRow) return selected;
    if (key == kEsc || key == 'C' || key == 'c') return kCancelled;
    if (key == 'O' || key == 'o') return kOverwrite;
    if (key == kLeft || key == kRight) {
      selected = selected == kOverwrite ? kCancelled : kOverwrite;
      draw_warning_buttons(selected);
    }
  }
}

int choose_port() {
  tk::meq_clrallevn();
  hbox::hbox3a(150, 130, 490, 340, 7);
  hbox::hbox3b(153, 133, 487, 337, 7);
  const int line_y[4] = {160, 200, 220, 240};
  for (int i = 0; i < 4; ++i) hbox::Outprintf(170, line_y[i], MSG_Port[i], 0);
  for (int i = 0; i < 3; ++i) hbox::hbox3b(180 + 100 * i, 300, 250 + 100 * i, 325, 7);
  int selected = 1;
  hbox::hbox3a(183, 303, 247, 322, 7);
  for (int i = 0; i < 3; ++i) draw_port_label(i);
  for (;;) {
    int key = tk::getkey();
    int x = 0, y = 0;
    if (take_press(&x, &y) == kLeftPress && between(300, y, 325)) {
      for (int i = 0; i < 3; ++i)
        if (between(180 + 100 * i, x, 250 + 100 * i)) key = '1' + i;
    }
    if (key >= '1' && key <= '3') return key - '0';
    if (key == kEnter) return selected;
    int next = selected;
    if (key == kLeft || key == kShiftTab) next = selected == 1 ? 3 : selected - 1;
    if (key == kRight || key == kTab) next = selected == 3 ? 1 : selected + 1;
    if (next == selected) continue;
    const int old = selected - 1, now = next - 1;
    hbox::hbox3b(180 + 100 * old, 300, 250 + 100 * old, 325, 7);
    hbox::hbox3a(183 + 100 * now, 303, 247 + 100 * now, 322, 7);
    for (int i = 0; i < 3; ++i) draw_port_label(i);
    selected = next;
  }
}

void Exit() {
  hbox::hbox3a(100, 100, 540, 390, 7);
  hbox::hbox3b(105, 105, 535, 385, 7);
  hbox::Outprintf(140, 120, MSG_Complete[0], 1);
  const int line_y[8] = {150, 170, 190, 210, 240, 270, 290, 310};
  for (int i = 0; i < 8; ++i) hbox::Outprintf(140, line_y[i], MSG_Complete[i + 1], 0);
  hbox::hbox3b(265, 350, 360, 375, 7);
  hbox::hbox3a(268, 353, 357, 372, 7);
  Outprintf2(295, 355, MSG_Exit, 0, 1);
  tk::meq_clrallevn();
  for (;;) {
    const int key = tk::getkey();
    int x = 0, y = 0;
    const bool on_exit =
        take_press(&x, &y) == kLeftPress && between(265, x, 360) && between(350, y, 375);
    if (on_exit || key == kEnter || key == kEsc || key == 'E' || key == 'e') pc::exit(0);
  }
}

}  // namespace inst
