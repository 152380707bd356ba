// The menus' two typed fields, each in a small input box over its row: the lines per page, a
// three-digit template field held to the printer's range, and the sample file name on the line
// editor. Esc in either leaves everything as it was; Alt-X ends the edit as Esc does and then
// the program.
#include <cstdio>

#include "panel/boxes.h"
#include "panel/keys.h"
#include "panel/menu_rows.h"
#include "panel/panel.h"
#include "panel/printer/change.h"
#include "panel/printer/settings.h"
#include "panel/printer/state.h"
#include "panel/viewer.h"
#include "toolkit/display/attr.h"
#include "toolkit/display/surface.h"
#include "toolkit/input/editor.h"

namespace panel {

namespace {

constexpr int kTxtFile = 12;
constexpr int kDelAfter = 7;  // Ctrl-G

void field_colours(int back) {
  tk::_CW->backcolor = tk::sint(back);
  tk::_CW->forecolor = 15;
}

// The editors end only on their enter and cancel keys: Alt-X is handed to them as cancel, and
// the program ends once the edit is over.
tk::waitkey_fn editor_wait = nullptr;
bool alt_x = false;

int field_key(int x, int y, const tk::hanindex_t* pending, const char* text, int cursor) {
  const int key = (editor_wait ? editor_wait : tk::__hwaitkey)(x, y, pending, text, cursor);
  if (key != kAltX) return key;
  alt_x = true;
  return tk::_key.cancel;
}

template <typename Edit>
int watched(Edit edit) {
  editor_wait = tk::_hwaitkey;
  alt_x = false;
  tk::_hwaitkey = field_key;
  const int r = edit();
  tk::_hwaitkey = editor_wait;
  if (alt_x) exit_program();
  return r;
}

// The typed number, once it lies in the range; false after Esc (or a field the editor cannot
// show).
bool typed_lines(int* value) {
  // A remembered number the field cannot show (from a hand-edited inkdesk.cfg) starts it empty.
  char lines[8] = "";
  if (LINES >= 0 && LINES <= 999) std::snprintf(lines, sizeof lines, "%d", int(LINES));
  for (;;) {
    // Every edit: a refusal leaves the result line's colours behind.
    field_colours(9);
    const int r = watched([&] { return tk::hgetdata(lines, "999"); });
    if (r < 0 || tk::_lastkey == kEsc) return false;
    *value = atoi(lines);
    if (*value >= kLinesMin && *value <= kLinesMax) return true;
    // Refused: the field stays open for another number, or Esc.
    result_msg(MSG_Result_Clear, 0);
    result_ng(MSG_Result_LinesRange);
  }
}

}  // namespace

void lines_entry(const window_frame& f) {
  hbox1a(f.topx + 100, f.topy + 10, f.topx + 150, f.endy + 17, 1);
  tk::hgotopxy(f.topx + 113, f.topy + 17);
  int value = 0;
  const bool typed = typed_lines(&value);
  result_msg(MSG_Result_Clear, 0);
  if (!typed || value == LINES) return;

  switch (change_setting(1, 5, value)) {
    case Change::not_sent:
      result_ng(MSG_Result_Notready);
      return;
    case Change::not_read_back:
      // Sent, but not read back: the panel keeps the value the printer last said it uses.
      result_ng(MSG_Result_UnknownSet);
      return;
    case Change::read_back:
    case Change::remembered:
      break;
  }
  result_ok(MSG_Result_SetOK);
}

void sample_text(const window_frame& f, char* txt_file) {
  tk::_hangulmode = 0;
  tk::_allowfirstdelline = 1;
  tk::_restoreline = 1;
  tk::_key.delafter = kDelAfter;
  hbox1a(f.topx + 59, f.topy + 10, f.topx + 170, f.endy + 17, 1);
  tk::hgotopxy(f.topx + 67, f.topy + 17);
  field_colours(1);
  const int r = watched([&] { return tk::hgetln(txt_file, kTxtFile); });
  tk::hsetreverse(0);
  if (r < 0 || tk::_lastkey == kEsc) return;
  if (STATUS != 0) {
    result_ng(MSG_Result_Notready);
    return;
  }
  wait_msg();
  print_txt(txt_file);
  wait_msg();
}

}  // namespace panel
