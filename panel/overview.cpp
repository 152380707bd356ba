// The settings overview reads the printer's settings afresh each time it is drawn and prints
// each one with its item list's label, so it says what a list would show as current.
#include <cstdio>

#include "panel/boxes.h"
#include "panel/keys.h"
#include "panel/mouse_main.h"
#include "panel/panel.h"
#include "panel/printer/options.h"
#include "panel/printer/settings.h"
#include "panel/printer/state.h"
#include "panel/printer/status.h"
#include "panel/viewer.h"
#include "toolkit/input/keyboard.h"
#include "toolkit/input/mouse.h"

namespace panel {

const char MSG_Current_Quality[] = "Quality   :";
const char MSG_Current_Bidi[] = "Bidi.print:";
const char MSG_Current_Paper[] = "Paper  :";
const char MSG_Current_Margin[] = "Top margin:";
const char MSG_Current_Inksaver[] = "Ink saver :";
const char MSG_Current_Transparency[] = "Transpar. :";
const char MSG_Current_Font[] = "Font      :";
const char MSG_Current_Orientation[] = "Orient.   :";
const char MSG_Current_Autowrap[] = "Autowrap  :";
const char MSG_Current_CRdef[] = "CR Def.:";
const char MSG_Current_Lines[] = "Lines     :";
const char MSG_Current_Symbolset[] = "Symbol set:";

namespace {

constexpr int kWhole = 0;  // the label as it stands, leading character and all

// One setting of the overview: its text, where it stands, the option row whose list names its
// value, and how many characters of the label (after its leading space) are shown.
struct Entry {
  const char* label;
  int x, y;
  int value_dx;
  int menu, row;
  int cut;
};

const Entry kEntries[] = {
    {MSG_Current_Quality, 50, 340, 93, 0, 1, 10},
    {MSG_Current_Bidi, 240, 340, 93, 0, 2, 10},
    {MSG_Current_Paper, 430, 340, 70, 0, 3, 14},
    {MSG_Current_Margin, 50, 356, 93, 0, 4, 10},
    {MSG_Current_Inksaver, 240, 356, 93, 0, 5, 15},
    {MSG_Current_Transparency, 50, 372, 93, 1, 0, 10},
    {MSG_Current_Font, 240, 372, 93, 1, 1, 20},
    {MSG_Current_Orientation, 50, 388, 93, 1, 2, 10},
    {MSG_Current_Autowrap, 240, 388, 93, 1, 3, 10},
    {MSG_Current_CRdef, 430, 388, 70, 1, 4, 10},
    {MSG_Current_Lines, 50, 404, 93, 1, 5, kWhole},
    {MSG_Current_Symbolset, 240, 404, 93, 1, 6, kWhole},
};

constexpr int kOptionTries = 3;
constexpr int kLabelColour = 15, kValueColour = 14;

// The value as the overview prints it: the list's label, or the number for a row without one.
void value_text(const Entry& e, char* out, int size) {
  out[0] = '\0';
  const int16_t* v = row_variable(e.menu, e.row);
  const ValueList* l = row_list(e.menu, e.row);
  if (!l) {
    if (v) std::snprintf(out, size_t(size), "%d", int(*v));
    return;
  }
  const char* label = v ? value_label(l, *v) : nullptr;
  if (!label) return;  // a value the list has no label for shows nothing
  if (e.cut == kWhole)
    midstr(out, label, 1, 0);
  else
    midstr(out, label, 2, e.cut);
}

void draw() {
  hbox3b(26, 330, 613, 428, 8);
  for (const Entry& e : kEntries) {
    char value[32];
    value_text(e, value, sizeof value);
    Outprintf(e.x, e.y, e.label, kLabelColour);
    Outprintf(e.x + e.value_dx, e.y, value, kValueColour);
  }
}

// Without the channel nothing is asked, and the settings count as unread: a printer in hex print
// mode would print the question.
bool read_settings() {
  if (BIDI_DRV != 1)
    OPT_KNOWN = 0;
  else if (STATUS == 0)
    read_options(kOptionTries);
  return OPT_KNOWN != 0 && STATUS != 1;
}

enum class Next { stay, refresh, help, close };

// A left press where nothing is typed: the F1 hint asks for the help, the F2 hint for a
// refresh, the rest of the F2 hint is ignored, anywhere else closes.
Next press() {
  int x = 0, y = 0;
  if (take_press(&x, &y) != kLeftPress) return Next::stay;
  if (475 < x && x <= 530 && 5 < y && y < 20) return Next::help;
  if (475 < x && x <= 530 && 20 < y && y < 35) return Next::refresh;
  if (474 < x && x <= 627 && 20 <= y && y < 36) return Next::stay;
  return Next::close;
}

// One pass of the loop; a cartridge change redraws whatever was typed.
Next input(int16_t cartridge) {
  check_printer();
  const int key = tk::getkey();
  if (key == kAltX) exit_program();
  Next next = Next::close;
  if (INKCOLOR != cartridge)
    next = Next::refresh;
  else if (key == kF1)
    next = Next::help;
  else if (key == 0)
    next = press();
  else if (key == kF2)
    next = Next::refresh;
  tk::meq_clrallevn();
  return next;
}

}  // namespace

int overview() {
  tk::meq_clrallevn();  // what is left of the click that opened the overview
  for (;;) {
    const int16_t cartridge = INKCOLOR;
    if (!read_settings()) {
      plain_help_box();
      result_msg(MSG_Result_UnknownSet, 4);
      beep_ng();
      return 0;
    }
    draw();
    Next next = Next::stay;
    while (next == Next::stay) next = input(cartridge);
    if (next == Next::refresh) continue;
    plain_help_box();
    return next == Next::help ? 1 : 0;
  }
}

}  // namespace panel
