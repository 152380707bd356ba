// The confirmation and the port dialog share their frame, their row of button wells and the way
// they give the covered main buttons back. They poll keyboard and mouse only: the status poll
// waits until they close.
#include "panel/dialogs.h"

#include <cstdio>

#include "panel/boxes.h"
#include "panel/detect_screen.h"
#include "panel/keys.h"
#include "panel/mainwin.h"
#include "panel/mouse_main.h"
#include "panel/panel.h"
#include "panel/printer/detect.h"
#include "panel/printer/state.h"
#include "panel/printer/status.h"
#include "panel/status_box.h"
#include "pc/services.h"
#include "toolkit/display/surface.h"
#include "toolkit/input/keyboard.h"
#include "toolkit/input/mouse.h"

namespace panel {

const char* const MSG_Reset_Ink[3] = {"Select Yes to reset   ", "the ink counter. Are  ",
                                      "you sure you want to ?"};
const char* const MSG_Factory_Default[3] = {"Are you sure you want ", "to use printer's fact-",
                                            "ory default settings ?"};
const char* const MSG_User_Default[3] = {"Are you sure you want ", "to use printer's user ",
                                         "default settings ?    "};
const char* const MSG_Port_Select[3] = {"Choose the port your  ", "Tessavolen 2740 is    ",
                                        "Connected to.         "};
const char MSG_Yes[] = " ~Yes  ";
const char* const MSG_LPT[3] = {"LPT~1", "LPT~2", "LPT~3"};

namespace {

constexpr int kWellTop = 245, kWellBottom = 270, kLabelY = 250;

// A dialog's buttons: sunken wells in a row, the selected one with a raised box inside.
struct Wells {
  int count;
  int left[3];
  int width;
  int label_x[3];
  const char* const* labels;
  int label_colour;  // of the buttons not selected
};

const char* const kWarningLabels[2] = {MSG_Yes, MSG_Cancel};
const Wells kWarningWells = {2, {240, 330}, 70, {255, 340}, kWarningLabels, 0};
const Wells kPortWells = {3, {230, 295, 360}, 50, {240, 305, 370}, MSG_LPT, 8};

// The events of the click that opened the dialog are its caller's, not the dialog's.
void frame(const char* line1, const char* line2, const char* line3) {
  tk::meq_clrallevn();
  hbox3a(210, 155, 430, 290, 7);
  hbox3b(215, 160, 425, 285, 15);
  Outprintf(235, 175, line1, 0);
  Outprintf(235, 195, line2, 0);
  Outprintf(235, 215, line3, 0);
}

void draw(const Wells& w, int selected) {
  for (int i = 0; i < w.count; ++i) {
    hbox3b(w.left[i], kWellTop, w.left[i] + w.width, kWellBottom, 7);
    Outprintf2(w.label_x[i], kLabelY, w.labels[i], w.label_colour, 1);
  }
  const int x = w.left[selected];
  hbox3a(x + 3, kWellTop + 3, x + w.width - 3, kWellBottom - 3, 7);
  Outprintf2(w.label_x[selected], kLabelY, w.labels[selected], 0, 1);
}

// The button a left press lands in, or -1.
int clicked(const Wells& w) {
  int x = 0, y = 0;
  if (take_press(&x, &y) != kLeftPress || y <= kWellTop || y >= kWellBottom) return -1;
  for (int i = 0; i < w.count; ++i)
    if (x > w.left[i] && x < w.left[i] + w.width) return i;
  return -1;
}

// One pass's input: a key, or Enter with *selected moved for a click on a button.
int next_input(const Wells& w, int* selected) {
  int key = tk::getkey();
  if (key == kAltX) exit_program();  // as everywhere in the panel; the dialog changes nothing
  const int hit = clicked(w);
  tk::meq_clrallevn();
  if (hit >= 0) {
    *selected = hit;
    key = kEnter;
  }
  return key;
}

// Detection on the port just chosen; the status box shows its outcome.
void detect_on_new_port() {
  STATUS = int16_t(BIDI_DRV == 1 ? detect_new_port() : check_port());
  display_status();
}

}  // namespace

void repaint_buttons(int emul2, int cur_window) {
  tk::hsolidbarpxy(210, 155, 430, 290, 7);
  if (cur_window == 1) {
    draw_all_buttons(Look::dimmed);
    draw_button(emul2, Look::open);
  } else {
    draw_all_buttons(Look::idle);
    draw_button(emul2, Look::current);
  }
}

int warning(int emul2, int cur_window, const char* MSG1, const char* MSG2, const char* MSG3) {
  frame(MSG1, MSG2, MSG3);
  int selected = 0;  // Yes
  draw(kWarningWells, selected);
  for (;;) {
    const int key = next_input(kWarningWells, &selected);
    if (key == kTab || key == kShiftTab || key == kLeft || key == kRight) {
      selected = 1 - selected;
      draw(kWarningWells, selected);
    } else if (key == kEsc || key == 'C' || key == 'c') {
      selected = 1;
      break;
    } else if (key == 'Y' || key == 'y') {
      selected = 0;
      break;
    } else if (key == kEnter) {
      break;
    }
  }
  repaint_buttons(emul2, cur_window);
  return selected;
}

int select_port(int emul2, int cur_window) {
  frame(MSG_Port_Select[0], MSG_Port_Select[1], MSG_Port_Select[2]);
  int selected = LPT >= 1 && LPT <= 3 ? LPT - 1 : 0;
  draw(kPortWells, selected);
  int key = 0;
  for (;;) {
    key = next_input(kPortWells, &selected);
    if (key == kTab || key == kRight || key == kShiftTab || key == kLeft) {
      selected = (selected + (key == kTab || key == kRight ? 1 : 2)) % 3;
      draw(kPortWells, selected);
    } else if (key >= '1' && key <= '3') {
      selected = key - '1';
      break;
    } else if (key == kEsc || key == kEnter) {
      break;
    }
  }
  repaint_buttons(emul2, cur_window);
  if (key == kEsc) return LPT;

  const int chosen = selected + 1;
  if (!lpt_present(chosen)) {
    char text[40];
    std::snprintf(text, sizeof text, MSG_Result_PortNotSupport, chosen);
    result_msg(text, 4);
    beep_ng();
    return LPT;
  }
  // The poll then looks for a printer still missing at once, whatever it had given up on.
  retry_detection_now();
  if (chosen == LPT) return LPT;

  LPT = int16_t(chosen);
  draw_port_label();
  set_port_name();
  SELECT_DSA = ID_KNOWN = OPT_KNOWN = INKDETECT = CARTDETECT = 0;
  detect_on_new_port();
  return LPT;
}

}  // namespace panel
