// The main window's layout and looks. Labels 0-2 and the title are drawn transparently over the
// panel, the buttons and everything after the window in the opaque mode.
#include "installer/window.h"

#include <cstring>
#include <string>

#include "hbox/hbox.h"
#include "installer/inst.h"
#include "installer/messages.h"
#include "toolkit/display/surface.h"
#include "toolkit/display/text.h"

namespace inst {

namespace {

// The highlight of a label item is one cell wider than its text shows (the "~" counts).
constexpr int16_t label_end(const char* title) {
  return int16_t(200 + 8 * std::char_traits<char>::length(title));
}

constexpr int kCheckX = 170, kCheckY[2] = {135, 160};

}  // namespace

const window_frame menu[kItems] = {
    {200, 135, 190, 133, label_end(MSG_Path), 153, MSG_Path},
    {200, 160, 190, 158, label_end(MSG_Bidi), 178, MSG_Bidi},
    {200, 190, 190, 188, label_end(MSG_Install), 208, MSG_Install},
    {140, 260, 133, 258, 247, 277, MSG_Start},
    {280, 260, 273, 258, 388, 277, MSG_About},
    {440, 260, 413, 258, 517, 277, MSG_Cancel},
};

void help_box() {
  hbox::hbox3b(75, 300, 565, 400, 3);
}

void path_field() {
  tk::hsolidbarpxy(200, 210, 520, 226, 8);
  hbox::Outprintf(205, 210, Install_path, 15);
}

void draw_mark(int box) {
  const int16_t flag = box == 0 ? flag_path : flag_device;
  const int y = kCheckY[box];
  if (!flag) {
    tk::hsolidbarpxy(kCheckX + 1, y + 1, kCheckX + 12, y + 12, 7);
    return;
  }
  tk::hsetoutputmode(&tk::_putORfont16);
  hbox::Outprintf(kCheckX + 4, y - 1, "X", 0);
  tk::hsetoutputmode(&tk::_putfont16);
}

void mainwin() {
  hbox::hbox3a(50, 30, 590, 450, 7);
  hbox::hbox3b(60, 70, 580, 420, 7);
  tk::hsetoutputmode(&tk::_putORfontx16);
  tk::hsetenlarge(1, 2);
  hbox::Outprintf(66, 36, MSG_Title, 0);  // the title's shadow
  hbox::Outprintf(65, 35, MSG_Title, 3);
  tk::hsetenlarge(1, 1);
  hbox::Outprintf(590 - 15 - 8 * int(std::strlen(MSG_Ver)), 427, MSG_Ver, 8);
  help_box();
  for (int i = kPathBox; i <= kPathField; ++i)
    Outprintf2(menu[i].msgx, menu[i].msgy, menu[i].title, 8, 1);
  path_field();
  for (int box = 0; box < 2; ++box) {
    hbox::hbox00(kCheckX, kCheckY[box], kCheckX + 13, kCheckY[box] + 13, 8);
    if (box == 0 ? flag_path : flag_device) hbox::Outprintf(kCheckX + 4, kCheckY[box] - 1, "X", 0);
  }
  tk::hsetoutputmode(&tk::_putfont16);
  hbox::hbox3b(130, 255, 250, 280, 7);
  hbox::hbox3b(270, 255, 390, 280, 7);
  hbox::hbox3b(410, 255, 520, 280, 7);
  for (int i = kStart; i <= kCancel; ++i)
    Outprintf2(menu[i].msgx, menu[i].msgy, menu[i].title, 8, 1);
}

void unfocus(int item) {
  if (item < 0 || item >= kItems) return;
  const window_frame& f = menu[item];
  tk::hsolidbarpxy(f.topx, f.topy, f.endx, f.endy, 7);
  Outprintf2(f.msgx, f.msgy, f.title, 8, 1);
}

void focus(int item) {
  if (item < 0 || item >= kItems) return;
  const window_frame& f = menu[item];
  hbox::hbox3a(f.topx, f.topy, f.endx, f.endy, 7);
  Outprintf2(f.msgx, f.msgy, f.title, 0, 1);
}

void focus_move(int from, int to) {
  result_msg(MSG_Clear, 0);
  unfocus(from);
  focus(to);
  Online(to);
}

}  // namespace inst
