// Start-up, the main loop and its dispatch, and the program end.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "panel/boxes.h"
#include "panel/detect_screen.h"
#include "panel/dialogs.h"
#include "panel/keys.h"
#include "panel/loop.h"
#include "panel/mainwin.h"
#include "panel/menu_rows.h"
#include "panel/menus.h"
#include "panel/messages.h"
#include "panel/mouse_main.h"
#include "panel/panel.h"
#include "panel/printer/config.h"
#include "panel/printer/detect.h"
#include "panel/printer/publish.h"
#include "panel/printer/state.h"
#include "panel/printer/status.h"
#include "panel/printer/wait.h"
#include "panel/regions.h"
#include "panel/status_box.h"
#include "panel/viewer.h"
#include "pc/services.h"
#include "toolkit/display/surface.h"
#include "toolkit/display/text.h"
#include "toolkit/input/keyboard.h"
#include "toolkit/input/mouse.h"

namespace panel {

char txt_help[12] = "inkdesk.hlp";
int MSG_EVN = 0;

namespace {

constexpr int kExitButton = 3;

int num = 0;   // current main button
int befo = 0;  // the button that was current before a change
int key = 0;   // input of the current pass
// From the first pass on the session's settings are the user's: an end that does not come
// through exit_program (the window closed while a printer wait runs on, then ended for it)
// still writes them.
bool config_unsaved = false;

void save_at_forced_end() {
  if (!config_unsaved) return;
  config_unsaved = false;
  put_config();
}

// A key or a click waiting: the printer link ends the waits the user would otherwise sit through.
bool user_input() {
  return pc::input_waiting() || tk::meq_haspress();
}

// The main window is laid out for 640 x 480. The automatic mode also takes EGA (350 lines) and
// Hercules (400), where the lower part of the window, the result line among it, is not shown.
constexpr int kLayoutWidth = 640, kLayoutLines = 480;

void userinithan() {
  tk::linkhan(tk::_stdhan_HGCEGA_all_link);
  tk::inithan(tk::initstdhan, 0, nullptr, tk::_ENGMD1_font);
  tk::selecthan(tk::_all_select, tk::_autoselect(tk::_hanmode));
  const bool started = tk::hgraphresult() >= 0;
  if (!started || tk::_pxwidth < kLayoutWidth || tk::_pyheight < kLayoutLines)
    tk::puterr(MSG_Graphics_Mode_Err, 1);
}

// DOS passes the program's full path. Without a "\" the program was found in the current
// directory of its drive, so its files are looked for there.
void set_src_directory(const char* argv0) {
  const char* cut = argv0 ? std::strrchr(argv0, '\\') : nullptr;
  if (!cut) {
    const bool drive = argv0 && argv0[0] && argv0[1] == ':';
    std::memcpy(src_directory, drive ? argv0 : "", drive ? 2 : 0);
    std::strcpy(src_directory + (drive ? 2 : 0), ".");
    return;
  }
  size_t n = static_cast<size_t>(cut - argv0);
  if (n > sizeof src_directory - 1) n = sizeof src_directory - 1;
  std::memcpy(src_directory, argv0, n);
  src_directory[n] = '\0';
}

// What every return from a menu does: its rows and help, idle buttons, then the current look
// from befo to num.
void close_menu() {
  print_rows(num);
  Online(num);
  result_msg(MSG_Result_Clear, 0);
  draw_all_buttons(Look::idle);
  swap_current_slot(befo, num);
  draw_button(num, Look::current);
}

void hot_letter() {
  if (key < 'A' || key > 'z') return;
  if (key >= 'a') key -= 'a' - 'A';
  const char pattern[3] = {'~', static_cast<char>(key), '\0'};
  for (int i = 0; i < 4; ++i) {
    if (!std::strstr(m_menu[i], pattern)) continue;
    befo = num;
    num = i;
    key = kEnter;
    swap_current_slot(befo, num);
    return;
  }
}

int first_sub_menu = 0;  // the settings row a click asked for

// A click on a settings row opens the current button's menu there; one on a main button makes it
// current.
int hit(int m_posi, int k) {
  if (m_posi >= kHitBase && m_posi <= kHitBase + 7) {
    first_sub_menu = m_posi - kHitBase;
    return kClickRow;
  }
  if (m_posi >= 0 && m_posi <= 3) {
    befo = num;
    num = m_posi;
    return kClickButton;
  }
  return k;
}

void dispatch() {
  switch (key) {
    case kTab:
    case kDown:
      befo = num;
      num = (num + 1) % 4;
      focus_move(befo, num);
      break;
    case kShiftTab:
    case kUp:
      befo = num;
      num = (num + 3) % 4;
      focus_move(befo, num);
      break;
    case kClickButton:
      if (num == kExitButton) {
        swap_current_slot(befo, num);
        draw_button(num, Look::current);
        key = kAltX;
      } else {
        focus_move(befo, num);
      }
      break;
    case kEnter:
    case kClickRow:
      if (num == kExitButton) {
        key = kAltX;
        break;
      }
      draw_all_buttons(Look::dimmed);
      draw_button(num, Look::open);
      befo = num;
      num = sub_menubar(num, first_sub_menu);
      close_menu();
      break;
    case kAltP: {
      befo = num;
      draw_all_buttons(Look::dimmed);
      hbox3b(25, 329, 614, 429, 3);  // a fresh help box
      const int r = sub_menubar(kMaintenanceMenu, 0);
      if (r < kMaintenanceMenu) num = r;
      close_menu();
      break;
    }
    case kF1:
    case kF2:
      draw_all_buttons(Look::dimmed);
      help_screens(key == kF1);
      draw_all_buttons(Look::idle);
      draw_button(num, Look::current);
      Online(num);
      break;
    case 'L':
    case 'l':
      result_msg(MSG_Result_Clear, 0);
      select_port(num, 0);
      break;
    default:
      break;
  }
}

int no_rows() {
  return 0;
}

void keys(int* k) {
  key = *k;
  first_sub_menu = 0;
  hot_letter();
  *k = key;
}

bool act(int k) {
  key = k;
  dispatch();
  return key != kAltX;
}

const Screen kMain = {1, no_rows, keys, hit, 0, act};

}  // namespace

void init_clock() {
  start_time = pc::time();
  current_time = start_time;
}

void start_up(int argc, char** argv) {
  userinithan();
  tk::meq_init(&tk::_mouarrow);
  tk::mou_gotoxy((tk::_pxmax / tk::_FW->charspace + 1) / 2,
                 (tk::_pymax / tk::_FW->linespace + 1) / 2, 0, 0);
  tk::mou_show();
  set_src_directory(argc > 0 && argv ? argv[0] : nullptr);

  set_status_display(display_status);
  set_poll_done(publish_status);
  get_config();
  initialize();
  set_wait_breaker(user_input);
  config_unsaved = true;
  pc::atexit(save_at_forced_end);
  mainwin();
  Online(num);
  display_status();  // detect_printer() has posted the status already
  key = 0;
}

bool main_pass() {
  return loop_pass(kMain);
}

int main(int argc, char** argv) {
  start_up(argc, argv);
  while (main_pass()) {
  }
  exit_program();
}

void put_config() {
  if (save_config() != kConfigSaved) result_msg(MSG_Result_Filenot, 4);
}

void exit_program() {
  config_unsaved = false;
  put_config();
  release_all_images();
  pc::exit(0);
}

// The DOS run time's long is 32 bits: out-of-range texts saturate there before narrowing.
int atoi(const char* text) {
  if (!text) return 0;
  long long v = std::strtoll(text, nullptr, 10);
  if (v > INT32_MAX) v = INT32_MAX;
  if (v < INT32_MIN) v = INT32_MIN;
  return static_cast<int16_t>(v);
}

bool data_path(const char* name, char* out, int size) {
  if (!out || size <= 0) return false;
  const int n = std::snprintf(out, size_t(size), "%s\\%s", src_directory, name ? name : "");
  if (n >= 0 && n < size) return true;
  out[0] = '\0';
  return false;
}

int current_button() {
  return num;
}

void reset_spine() {
  std::strcpy(txt_help, "inkdesk.hlp");
  MSG_EVN = 0;
  num = 0;
  befo = 0;
  key = 0;
  config_unsaved = false;
  first_sub_menu = 0;
}

}  // namespace panel
