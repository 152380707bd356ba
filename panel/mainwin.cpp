// Layout and drawing of the main window, and the help box's two zones.
#include "panel/mainwin.h"

#include <cstdio>
#include <cstring>

#include "panel/boxes.h"
#include "panel/logo.h"
#include "panel/messages.h"
#include "panel/panel.h"
#include "panel/printer/state.h"
#include "panel/regions.h"
#include "toolkit/display/surface.h"
#include "toolkit/display/text.h"

namespace panel {

window_frame mmenu[5];
window_frame smenu[8];
char MSG_Port[9] = "~LPT = 1";

namespace {

constexpr int kMainX = 243, kMainY = 100, kFontGab = 8, kFontHgt = 16;
constexpr int kMBoxHgt = kFontHgt + 12, kSBoxHgt = kFontHgt + 6;
constexpr int kExitDrop = 40;  // the Exit button stands apart from the other three

int16_t s16(int v) {
  return static_cast<int16_t>(v);
}

void layout() {
  const int m_boxwid = kFontGab * static_cast<int>(std::strlen(m_menu[0])) + 6;
  const int s_boxwid = kFontGab * static_cast<int>(std::strlen(s_menu[0][0])) + 6;
  const int sub_x = kMainX + m_boxwid + 40, sub_y = kMainY;
  for (int i = 0; i < 4; ++i) {
    window_frame& b = mmenu[i];
    b.startx = 0;
    b.starty = s16(i);
    b.topx = s16(kMainX + b.startx * m_boxwid);
    b.topy = s16(kMainY + b.starty * (kMBoxHgt + 9) + (i == 3 ? kExitDrop : 0));
    b.endx = s16(b.topx + m_boxwid);
    b.endy = s16(b.topy + kMBoxHgt);
  }
  for (int i = 0; i < 8; ++i) {
    window_frame& r = smenu[i];
    r.startx = 0;
    r.starty = s16(i);
    r.topx = s16(sub_x);
    r.topy = s16(sub_y + kSBoxHgt * i);
    r.endx = s16(sub_x + s_boxwid);
    r.endy = s16(r.topy + kSBoxHgt);
  }
}

bool valid_button(int i) {
  return i >= 0 && i < 4;
}

void help_bar() {
  tk::hsolidbarpxy(27, 331, 612, 405, 3);
}

}  // namespace

void draw_button(int i, Look look) {
  if (!valid_button(i)) return;
  const window_frame& b = mmenu[i];
  if (look == Look::current)
    hbox3b(b.topx, b.topy, b.endx - 1, b.endy - 3, 7);
  else
    hbox3a(b.topx, b.topy, b.endx - 1, b.endy - 3, 7);
  const int colour = (look == Look::idle || look == Look::dimmed) ? 8 : 0;
  const int hot = (look == Look::idle || look == Look::current) ? 1 : 0;
  Outprintf2(b.topx + 3, b.topy + 5, m_menu[i], colour, hot);
}

void draw_all_buttons(Look look) {
  for (int i = 0; i < 4; ++i) draw_button(i, look);
}

void print_rows(int menu) {
  if (menu < 0 || menu > 4) return;
  for (int i = 0; i < 8; ++i)
    Outprintf2(smenu[i].topx + 3, smenu[i].topy + 3, s_menu[menu][i], 8, 0);
}

void swap_current_slot(int befo, int num) {
  if (!valid_button(befo) || !valid_button(num)) return;
  Putimage(mmenu[befo].topx, mmenu[befo].topy, 1);
  const window_frame& b = mmenu[num];
  Getimage(b.topx, b.topy, b.endx, b.endy - 1, 1);
}

void draw_port_label() {
  // The label holds one digit; a wider number is cut rather than overrun it.
  char port[16];
  std::snprintf(port, sizeof port, "~LPT = %d", static_cast<int>(LPT));
  std::memcpy(MSG_Port, port, sizeof MSG_Port - 1);
  MSG_Port[sizeof MSG_Port - 1] = '\0';
  Outprintf2(537, 303, MSG_Port, 8, 1);
}

void focus_move(int befo, int num) {
  if (!valid_button(befo) || !valid_button(num)) return;
  swap_current_slot(befo, num);
  draw_button(num, Look::current);
  print_rows(num);
  Online(num);
  result_msg(MSG_Result_Clear, 0);
}

void mainwin() {
  layout();

  hbox3a(0, 0, 639, 479, 7);
  hbox3b(10, 40, 629, 449, 7);

  // A shadowed, double-height title.
  tk::hsetoutputmode(&tk::_putORfontx16);
  tk::hsetenlarge(1, 2);
  Outprintf(11, 6, MSG_Title, 0);
  Outprintf(10, 5, MSG_Title, 3);
  tk::hsetenlarge(1, 1);

  Outprintf(25, 80, MSG_Status, 8);
  hbox3b(25, 100, 200, 170, 7);

  hbox3b(25, 206, 200, 276, 7);
  hbox00(25, 225, 172, 258, 8);
  tk::hvline(25, 225, 35, 0);
  Outprintf(25, 186, MSG_Inklevel, 8);
  Outprintf(28, 260, MSG_Indicater, 8);

  disp_logo(22, 328, "orvlogo.bmp");

  for (int i = 0; i < 8; ++i) tk::hvline(30 + 20 * i, 223 - i, i + 2, 8);

  hbox3a(525, 300, 614, 321, 7);
  hbox3b(527, 302, 612, 319, 7);
  draw_port_label();

  hbox3b(25, 329, 614, 429, 3);

  Outprintf(490, 5, MSG_Help, 0);
  Outprintf(474, 5, MSG_F1, 4);
  Outprintf(490, 20, MSG_Current, 0);
  Outprintf(474, 20, MSG_F2, 4);

  Outprintf(629 - 8 * static_cast<int>(std::strlen(MSG_Ver)), 459, MSG_Ver, 8);

  Outprintf(253, 80, MSG_Options, 8);
  draw_all_buttons(Look::idle);

  Outprintf(451, 80, MSG_Settings, 8);
  hbox3b(smenu[0].topx, smenu[0].topy, smenu[0].endx, smenu[0].topy + 8 * kSBoxHgt, 7);
  print_rows(0);

  // The first save takes 20 pixels more on the right than later focus moves do.
  Getimage(mmenu[0].topx, mmenu[0].topy, mmenu[0].endx + 20, mmenu[0].endy - 1, 1);
  draw_button(0, Look::current);

  tk::hsetoutputmode(&tk::_putfont16);
}

void Online(int n) {
  if (!valid_button(n)) return;
  help_bar();
  Outprintf(70, 340, onlinehelp[n][0], 1);
  Outprintf(70, 356, onlinehelp[n][1], 1);
}

void Online2(int menu, int item) {
  help_bar();
  const char* const* lines = nullptr;
  int count = 0;
  if (menu == 0 && item >= 0 && item < 7) {
    lines = onlinehelp_com[item];
    count = 4;
  } else if (menu == 1 && item >= 0 && item < 7) {
    lines = onlinehelp_pcl[item];
    count = 4;
  } else if (menu == 2 && item >= 0 && item < 3) {
    lines = onlinehelp_car[item];
    count = 2;
  } else if (menu == 4 && item >= 0 && item < 2) {
    lines = onlinehelp_rep[item];
    count = 2;
  }
  // Menu 3 and rows without help leave the bar empty.
  for (int j = 0; j < count; ++j) Outprintf(70, 340 + 16 * j, lines[j], 15);
}

void result_msg(const char* text, int colour) {
  Outprintf(70, 408, text, colour);
}

void result_ng(const char* text) {
  result_msg(text, 4);
  beep_ng();
}

void result_ok(const char* text) {
  result_msg(text, 0);
  beep_ok();
}

void wait_msg() {
  if (MSG_EVN == 0) {
    Getimage(250, 350, 390, 375, 0);
    hbox3a(250, 350, 390, 375, 15);
    hbox3b(253, 353, 387, 372, 1);
    Outprintf(270, 355, MSG_Wait, 15);
    MSG_EVN = 1;
  } else {
    Putimage(250, 350, 0);
    MSG_EVN = 0;
  }
}

}  // namespace panel
