// The loop of an open option menu. The current row's look is drawn over its background, saved in
// slot 2 while the menu is open; the rows go dim while a row's list, field, dialog or a viewer
// has the input, and the settings column is redrawn whole after each row has run.
#include "panel/menus.h"

#include <cstring>

#include "panel/boxes.h"
#include "panel/dialogs.h"
#include "panel/keys.h"
#include "panel/loop.h"
#include "panel/mainwin.h"
#include "panel/menu_rows.h"
#include "panel/messages.h"
#include "panel/mouse_main.h"
#include "panel/panel.h"
#include "panel/printer/status.h"
#include "panel/regions.h"
#include "panel/viewer.h"
#include "toolkit/display/surface.h"
#include "toolkit/input/keyboard.h"
#include "toolkit/input/mouse.h"

namespace panel {

namespace {

constexpr int kSlot = 2;
constexpr int kTxtFile = 12;
const char kSampleName[kTxtFile + 1] = "SAMPLE.TXT  ";

int menu = 0;     // emul2
int max_num = 0;  // its last row
int num = 0;      // the current row
int befo = 0;     // the row before a move
int key = 0;
int j = kNoList;  // the last result of an item list
char txt_file[kTxtFile + 1];

enum class RowLook { active, dimmed };

void label(int row, int colour, int hot) {
  const window_frame& f = smenu[row];
  Outprintf2(f.topx + 3, f.topy + 3, s_menu[menu][row], colour, hot);
}

void draw_rows(RowLook look) {
  for (int r = 0; r <= max_num; ++r) label(r, 8, look == RowLook::active ? 1 : 0);
}

// The current look over whatever the row shows; take_current saves the background first.
void draw_current(int row) {
  const window_frame& f = smenu[row];
  hbox3a(f.topx + 2, f.topy + 2, f.endx - 3, f.endy - 2, 7);
  label(row, 0, 1);
}

void take_current(int row) {
  const window_frame& f = smenu[row];
  Getimage(f.topx, f.topy, f.endx - 1, f.endy - 1, kSlot);
  draw_current(row);
}

void drop_current(int row) {
  Putimage(smenu[row].topx, smenu[row].topy, kSlot);
}

void move_current() {
  drop_current(befo);
  take_current(num);
}

void row_move() {
  move_current();
  Online2(menu, num);
  result_msg(MSG_Result_Clear, 0);
}

void hot_letter() {
  if (key < 'A' || key > 'z') return;
  if (key >= 'a') key -= 'a' - 'A';
  const char pattern[3] = {'~', static_cast<char>(key), '\0'};
  for (int r = 0; r <= max_num; ++r) {
    if (!std::strstr(s_menu[menu][r], pattern)) continue;
    befo = num;
    num = r;
    key = kEnter;
    move_current();
    return;
  }
}

int clicked_button = -1;  // a main button clicked, which closes the menu

// A left press on a main button closes the menu; one on a row runs it.
int hit(int m_posi, int k) {
  if (m_posi >= kHitBase && m_posi <= kHitBase + 3) {
    clicked_button = m_posi - kHitBase;
    return 0;
  }
  if (m_posi < 0) return k;
  befo = num;
  num = m_posi;
  return kClickRow;
}

void run() {
  Online2(menu, num);
  result_msg(MSG_Result_Clear, 0);
  draw_rows(RowLook::dimmed);
  const int r = run_row(menu, num, txt_file);
  if (r != kNoList) j = r;
  // The column's interior, from smenu[0] + 2 to smenu[7].endx - 3, smenu[7].endy - 2.
  tk::hsolidbarpxy(443, 102, 612, 274, 7);
  draw_rows(RowLook::active);
  draw_current(num);
}

void dispatch() {
  switch (key) {
    case kTab:
    case kDown:
      befo = num;
      num = num + 1 > max_num ? 0 : num + 1;
      row_move();
      break;
    case kShiftTab:
    case kUp:
      befo = num;
      num = num - 1 < 0 ? max_num : num - 1;
      row_move();
      break;
    case kClickRow:
      move_current();
      run();
      break;
    case kEnter:
      run();
      break;
    case kF1:
    case kF2:
      draw_rows(RowLook::dimmed);
      help_screens(key == kF1);
      draw_rows(RowLook::active);
      draw_current(num);
      Online2(menu, num);
      break;
    case 'L':
    case 'l':
      result_msg(MSG_Result_Clear, 0);
      select_port(menu, 1);
      break;
    default:
      break;
  }
}

// The item list's result was a main button clicked: the menu closes for it.
bool list_asked_for_button() {
  return j >= kHitBase && j <= kHitBase + 3;
}

int menu_rows() {
  return max_num;
}

void keys(int* k) {
  key = *k;
  hot_letter();
  *k = key;
}

// False when the menu closes: Esc, a main button clicked, or a row's list that asked for one.
bool act(int k) {
  key = k;
  if (clicked_button >= 0) return false;
  dispatch();
  if (key == kAltX) exit_program();
  return !list_asked_for_button() && key != kEsc;
}

const Screen kMenu = {2, menu_rows, keys, hit, 0, act};

}  // namespace

int last_row(int emul2) {
  switch (emul2) {
    case 0:
    case 1:
      return 6;
    case 2:
      return 2;
    case kMaintenanceMenu:
      return 1;
    default:
      return -1;
  }
}

int sub_menubar(int emul2, int first_sub_menu) {
  // The Exit button's menu has no rows: there is nothing to open.
  if (last_row(emul2) < 0) return emul2;
  menu = emul2;
  max_num = last_row(emul2);
  num = first_sub_menu < 0 || first_sub_menu > max_num ? 0 : first_sub_menu;
  befo = num;
  j = kNoList;
  std::memcpy(txt_file, kSampleName, sizeof txt_file);

  for (int r = 0; r < 8; ++r) label(r, 8, 1);
  take_current(num);
  Online2(menu, num);

  clicked_button = -1;
  while (loop_pass(kMenu)) {
  }
  drop_current(num);
  if (clicked_button >= 0) return clicked_button;
  return list_asked_for_button() ? j - kHitBase : menu;
}

}  // namespace panel
