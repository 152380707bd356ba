// The editors' blinking cursor: the character cell under the cursor redrawn with one of two
// attribute routines switched, on the machine clock, until a key arrives. The routines' own state
// is read first and put back on hiding, so the cursor leaves the window's attributes as it
// found them.
#include "pc/services.h"
#include "toolkit/display/attr.h"
#include "toolkit/display/text.h"
#include "toolkit/input/editor.h"
#include "toolkit/input/keyboard.h"

namespace tk {

namespace {

struct Cell {
  int x, y;  // relative to the window; (0, 0) stands for the window's text position
  uint8_t c1, c2;
  bool composing;
};

void draw_cell(const Cell& cell, bool show, const int remembered[2]) {
  if (!_showcursor) return;
  window_t* w = _CW;
  int which = cell.c1 == ' ' ? 1 : 0;
  if (attrset_fn f = _cursorattr[which]) f(show ? !remembered[which] : remembered[which]);
  sint fore = w->forecolor;
  if (show && _cursorcolor != -1) w->forecolor = _cursorcolor;
  bool from_caller = cell.x != 0 || cell.y != 0;
  int x = from_caller ? w->left + cell.x : w->apx;
  int y = from_caller ? w->top + cell.y : w->apy;
  int width = cell.composing ? 2 * w->charspace : w->charspace;
  if (w->right < x + width - 1) {
    x = w->left;
    int py = w->apy;
    _linefeed2(w, &py);
    w->apy = sint(py);
    if (w->apy + 2 * w->linespace - 1 <= w->bottom) y = w->apy + w->linespace;
  }
  // Absolute positions go to the character routines as negative coordinates.
  if (cell.c1 < 0x80) {
    _eputchpxy(cell.c1, -x, -y);
  } else if (x + w->charspace <= w->right) {
    _hputchpxy(cell.c1, cell.c2, -x, -y);
  } else if (from_caller) {
    _eputchpxy(' ', -x, -y);
  } else {
    w->apx = w->left;
    int py = w->apy;
    _linefeed(&py);
    w->apy = sint(py);
    _hputchpxy(cell.c1, cell.c2, -w->apx, -w->apy);
  }
  w->forecolor = fore;
}

}  // namespace

int __hwaitkey(int x, int y, const hanindex_t* pending, const char* text, int cursor) {
  Cell cell{x + cursor * _CW->charspace, y, ' ', ' ', !_isfixed(pending)};
  if (cell.composing) {
    unsigned code = _hancode(pending);
    cell.c1 = uint8_t(code >> 8), cell.c2 = uint8_t(code);
  } else if (text[cursor]) {
    cell.c1 = uint8_t(text[cursor]), cell.c2 = uint8_t(text[cursor + 1]);
  }
  int remembered[2] = {0, 0};
  for (int i = 0; i < 2; ++i)
    if (_cursorattr[i]) {
      _cursorattr[i](-1);
      remembered[i] = _CW->lastattr;
    }
  bool shown = false;
  while (!keypressed()) {
    shown = !shown;
    draw_cell(cell, shown, remembered);
    // Each poll of an empty keyboard is an idle point of the machine, so the wait sleeps.
    int32_t start = pc::clock();
    while (!keypressed() && pc::clock() - start < _cursordelaytime) {
    }
  }
  draw_cell(cell, false, remembered);
  return getxch();
}

}  // namespace tk
