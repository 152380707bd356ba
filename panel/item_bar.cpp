// The loop of an open item list. A short list wraps from one end to the other and moves its
// current look through slot 3; a long one scrolls through its values six at a time and beeps at
// its ends. Choosing a value sends it: the road of a setting change runs through choose below.
#include "panel/item_bar.h"

#include "panel/dialogs.h"
#include "panel/item_list.h"
#include "panel/keys.h"
#include "panel/loop.h"
#include "panel/mouse_main.h"
#include "panel/panel.h"
#include "panel/printer/change.h"
#include "panel/printer/commands.h"
#include "panel/printer/state.h"
#include "panel/printer/status.h"
#include "panel/regions.h"
#include "panel/viewer.h"
#include "toolkit/input/keyboard.h"
#include "toolkit/input/mouse.h"

namespace panel {

namespace {

constexpr int kSlot = 3;

OpenList l;
int m_posi = -1;
int key = 0;

bool is_alignment() {
  return l.menu == 2 && l.row == 2;
}
bool is_default() {
  return l.menu == 0 && l.row == 0;
}

// A left press on an arrow well steps a long list, one on an entry chooses it; one on the
// settings column or a main button closes the list.
int hit(int hit_posi, int k) {
  m_posi = hit_posi;
  if ((m_posi == kHitWellUp || m_posi == kHitWellDown) && l.scroll)
    return m_posi == kHitWellUp ? kUp : kDown;
  if (m_posi >= 0 && m_posi < 30) return kClickRow;
  if (m_posi == kHitSettingsColumn || (m_posi >= kHitBase && m_posi <= kHitBase + 4)) return kEsc;
  return k;
}

void step_short(int by) {
  const int befo = l.num;
  l.num = (l.num + by + l.get_item) % l.get_item;
  l.cur = l.num;
  move_current(l, befo, l.num);
}

void step_up_long() {
  if (l.num == 0) {
    beep_ok();
    draw_current(l, 0);
  } else if (l.cur == 0) {
    --l.start_num, --l.num;
    draw_current(l, 0);
    relabel(l);
  } else {
    clear_entry(l, l.cur);
    --l.cur, --l.num;
    draw_current(l, l.cur);
  }
}

void step_down_long() {
  const int last = l.get_item - 1;
  if (l.num == l.item - 1) {
    beep_ok();
    draw_current(l, last);
  } else if (l.cur == last) {
    ++l.start_num, ++l.num;
    relabel(l);
    draw_current(l, last);
  } else {
    clear_entry(l, l.cur);
    ++l.cur, ++l.num;
    draw_current(l, l.cur);
  }
}

void step(int by) {
  if (!l.scroll)
    step_short(by);
  else if (by < 0)
    step_up_long();
  else
    step_down_long();
  result_msg(MSG_Result_Clear, 0);
  if (l.scroll) draw_arrows(l);
}

// The clicked entry becomes current.
void take_click() {
  const int e = m_posi;
  if (!l.scroll) {
    const int befo = l.num;
    l.num = l.cur = e;
    move_current(l, befo, e);
    return;
  }
  clear_entry(l, l.cur);
  l.cur = e;
  l.num = l.start_num + e;
  draw_current(l, e);
}

// The road of a chosen value: change_setting sends it (printCode finds its command in the settings
// table and setting() sends it, over the channel in one exchange or byte by byte through the
// BIOS) and reads the settings back, or remembers the value without the channel. The result
// line tells how it went, and at exit exit_program writes the globals into inkdesk.cfg. True
// when the list is done.
bool send_value() {
  switch (change_setting(l.menu, l.row, l.num)) {
    case Change::not_sent:
      result_ng(MSG_Result_Notready);
      return false;
    case Change::not_read_back:
      result_ng(MSG_Result_UnknownSet);
      return true;
    case Change::read_back:
    case Change::remembered:
      break;
  }
  result_ok(MSG_Result_SetOK);
  return true;
}

// The chosen pattern, while the printer is ready and its cartridge known; anything else leaves
// Enter without effect.
bool set_pattern() {
  if (STATUS != 0 || (INKCOLOR != 1 && INKCOLOR != 2)) return false;
  BIDI_SET = int16_t(l.num);
  if (setting(INKCOLOR == 1 ? kPatternBlack : kPatternColour) == -1) {
    result_ng(MSG_Result_Notready);
    return false;
  }
  result_ok(MSG_Result_BidiOK);
  return true;
}

bool choose() {
  result_msg(MSG_Result_Clear, 0);
  if (is_alignment()) return set_pattern();
  if (is_default()) {
    const char* const* text = l.num == 0 ? MSG_Factory_Default : MSG_User_Default;
    if (warning(0, 1, text[0], text[1], text[2]) != 0) return false;
  }
  return send_value();
}

void dispatch() {
  switch (key) {
    case kUp:
    case kShiftTab:
      step(-1);
      break;
    case kDown:
    case kTab:
      step(1);
      break;
    case kClickRow:
      take_click();
      [[fallthrough]];
    case kEnter:
      if (choose()) key = kEsc;
      break;
    case kF1:
    case kF2:
      help_screens(key == kF1);
      Online2(l.menu, l.row);
      break;
    case 'L':
    case 'l':
      result_msg(MSG_Result_Clear, 0);
      select_port(l.menu, 1);
      break;
    default:
      break;
  }
}

int entries() {
  return l.get_item - 1;
}

bool act(int k) {
  key = k;
  dispatch();
  if (key == kAltX) exit_program();
  return key != kEsc;
}

// A right press closes the list as Esc does.
const Screen kList = {3, entries, nullptr, hit, kEsc, act};

}  // namespace

int item_bar(int px, int py, int emul2, int emul3) {
  if (!row_list(emul2, emul3) || row_items(emul2, emul3) <= 0) return -1;
  offer_row(emul2, emul3);
  open_list(&l, px, py, emul2, emul3);
  m_posi = -1;
  tk::meq_clrallevn();  // the press that opened the list is the menu's
  while (loop_pass(kList)) {
  }
  release_image(kSlot);
  return m_posi;
}

}  // namespace panel
