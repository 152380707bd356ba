// Start-up, the main loop and its dispatch, the critical-error handler, and the installer's
// result line, help lines, beeps and labels.
#include <cstring>

#include "hbox/hbox.h"
#include "installer/dialogs.h"
#include "installer/esethelp.h"
#include "installer/inst.h"
#include "installer/messages.h"
#include "installer/path_entry.h"
#include "installer/procedure.h"
#include "installer/viewer.h"
#include "installer/window.h"
#include "pc/dos/crt.h"
#include "pc/services.h"
#include "toolkit/display/attr.h"
#include "toolkit/display/surface.h"
#include "toolkit/display/text.h"
#include "toolkit/input/keyboard.h"
#include "toolkit/input/keys.h"
#include "toolkit/input/mouse.h"

namespace inst {

using namespace tk::keys;

char Install_path[81] = "";
char invocation_path[80] = "";
int16_t flag_path = 1;
int16_t flag_device = 1;
int16_t retcode = 0;

namespace {

constexpr char kDefaultPath[] = "C:\\QX2740";
constexpr char kReadMe[] = "dos-read.me";
constexpr int kLabelBuffer = 50;

int key = 0;
int N = kStart;  // the focused item
int n = kStart;  // the item focused before this pass

// Every critical error is retried, so a drive that becomes ready lets the step go on; DOS gives
// up a drive that stays away after half a minute and the step then reports its failure.
int handler(int, int, int, int) {
  pc::crt::hardresume(1);
  return 1;
}

void userinithan() {
  tk::linkhan(tk::_stdhan_EGA_all_link);
  tk::inithan(tk::initstdhan, 3, &tk::_han10md1, tk::_ENGMD1_font);
  tk::selecthan(tk::_all_select, tk::_autoselect(tk::_hanmode));
  if (tk::hgraphresult() < 0) tk::puterr(MSG_Video_Mode, 1);
}

void move_to(int item) {
  N = item;
  focus_move(n, N);
}

void mouse_step() {
  int x = 0, y = 0;
  if (take_press(&x, &y) != kLeftPress) return;
  if (between(170, x, 183) && between(135, y, 148)) {
    key = 'P';
  } else if (between(170, x, 183) && between(160, y, 173)) {
    key = 'D';
  } else if (between(200, x, 520) && between(210, y, 226)) {
    key = 'I';
  } else {
    for (int i = kStart; i <= kCancel; ++i) {
      const window_frame& f = menu[i];
      if (between(f.topx, x, f.endx) && between(f.topy, y, f.endy)) {
        key = kClickRow;
        N = i;
        break;
      }
    }
  }
}

// What Enter or a click does on a button.
void press_button(int item) {
  if (item == kStart) start_install();
  if (item == kAbout) view_txt(kReadMe);
  if (item == kCancel) pc::exit(0);
}

void enter() {
  result_msg(MSG_Clear, 0);
  switch (N) {
    case kPathBox:
      path_sel();
      break;
    case kDeviceBox:
      bidi_sel();
      break;
    case kPathField:
      install_path();
      break;
    default:
      press_button(N);
      focus(N);
      Online(N);
      break;
  }
}

void dispatch() {
  switch (key) {
    case kTab:
      move_to((N + 1) % kItems);
      break;
    case kShiftTab:
      move_to((N + kItems - 1) % kItems);
      break;
    case kDown:
      if (N < kStart) move_to(N + 1);
      break;
    case kUp:
      move_to(N > kPathField ? kPathField : N > 0 ? N - 1 : 0);
      break;
    case kLeft:
      if (N > kPathField) move_to(N == kStart ? kCancel : N - 1);
      break;
    case kRight:
      if (N > kPathField) move_to(N == kCancel ? kStart : N + 1);
      break;
    case kEnter:
      enter();
      break;
    case 'P':
    case 'p':
      path_sel();
      break;
    case 'D':
    case 'd':
      bidi_sel();
      break;
    case 'I':
    case 'i':
      install_path();
      break;
    case 'S':
    case 's':
      move_to(kStart);
      start_install();
      mainwin();  // which also clears a failure's message
      focus(kStart);
      Online(kStart);
      break;
    case 'A':
    case 'a':
      move_to(kAbout);
      result_msg(MSG_Clear, 0);
      view_txt(kReadMe);
      Online(kAbout);
      break;
    case 'C':
    case 'c':
      move_to(kCancel);
      pc::exit(0);
    case kClickRow:
      focus_move(n, N);
      press_button(N);
      focus(N);
      Online(N);
      break;
    default:
      break;
  }
}

}  // namespace

void start_up(int argc, char** argv) {
  std::strcpy(Install_path, kDefaultPath);
  userinithan();
  pc::crt::harderr(handler);
  mainwin();
  tk::meq_init(&tk::_mouarrow);
  tk::mou_gotoxy((tk::_pxmax / tk::_FW->charspace + 1) / 2,
                 (tk::_pymax / tk::_FW->linespace + 1) / 2, 0, 0);
  tk::mou_show();
  get_environment(argc > 0 && argv ? argv[0] : nullptr);
  N = n = kStart;
  Online(kGeneralHelp);
  focus(kStart);
}

void main_pass() {
  n = N;
  key = tk::getkey();
  mouse_step();
  dispatch();
}

int main(int argc, char** argv) {
  start_up(argc, argv);
  for (;;) main_pass();
}

int focused_item() {
  return N;
}

void result_msg(const char* text, int colour) {
  hbox::Outprintf(93, 376, text, colour);
}

void Online(int entry) {
  if (entry < 0 || entry >= kHelpEntries) return;
  for (int i = 0; i < kHelpLines; ++i) hbox::Outprintf(85, 312 + 16 * i, onlinehelp[entry][i], 1);
}

void Outprintf2(int left, int top, const char* text, int color, int flag) {
  hbox::Outprintf2(left, top, text, color, flag, kLabelBuffer);
}

void reset_for_tests() {
  Install_path[0] = '\0';
  invocation_path[0] = '\0';
  flag_path = flag_device = 1;
  retcode = 0;
  key = 0;
  N = n = kStart;
  reset_procedure_for_tests();
}

}  // namespace inst
