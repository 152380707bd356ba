// A row is printed as one line of cells: a tab becomes blanks to the next stop of eight, and the
// line end and other control codes are left out, so the pen never leaves the row.
#include "hbox/rows.h"

#include "hbox/hbox.h"
#include "toolkit/display/image.h"
#include "toolkit/display/surface.h"
#include "toolkit/input/keys.h"

namespace hbox {

using namespace tk::keys;

namespace {

constexpr int kMaxCells = 80, kPageRows = 5;

void print_row(const RowView& v, int r, int y) {
  if (r < 0 || r >= v.count) return;
  const int cells = v.cells < 0 || v.cells > kMaxCells ? kMaxCells : v.cells;
  char text[kMaxCells + 1];
  int n = 0;
  for (const char* p = v.rows + r * v.stride; *p && n < cells; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '\t') {
      do text[n++] = ' ';
      while (n % 8 != 0 && n < cells);
    } else if (c >= 0x20 && c != 0x7F) {
      text[n++] = static_cast<char>(c);
    }
  }
  text[n] = '\0';
  Outprintf(v.x, y, text, v.colour);
}

// The scrolls clear the row they uncover with the window's background.
void row_up(RowView& v) {
  tk::_CW->backcolor = static_cast<tk::sint>(v.background);
  tk::hbackscrollpxy(v.x1, v.y1, v.x2, v.y2, v.step);
  print_row(v, v.below - v.shown - 1, v.top);
  --v.below;
}

void row_down(RowView& v) {
  tk::_CW->backcolor = static_cast<tk::sint>(v.background);
  tk::hscrollpxy(v.x1, v.y1, v.x2, v.y2, v.step);
  print_row(v, v.below, v.top + v.step * (v.shown - 1));
  ++v.below;
}

}  // namespace

void show_rows(RowView& v) {
  for (int r = 0; r < v.shown; ++r) print_row(v, r, v.top + v.step * r);
  v.below = v.shown;
}

int move_rows(RowView& v, int n) {
  int moved = 0;
  for (; moved < n && v.below < v.count; ++moved) row_down(v);
  for (; moved < -n && v.below > v.shown; ++moved) row_up(v);
  return moved;
}

int step_rows(RowView& v, int key) {
  const int n = key == kUp     ? -1
                : key == kDown ? 1
                : key == kPgUp ? -kPageRows
                : key == kPgDn ? kPageRows
                               : 0;
  return n ? move_rows(v, n) : -1;
}

}  // namespace hbox
