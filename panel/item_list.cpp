// A list box stands with its right edge 160 pixels right of the option row's left edge, one
// entry 18 pixels high and as wide as its labels; a long list gets two arrow wells under it.
#include "panel/item_list.h"

#include <cstring>

#include "panel/boxes.h"
#include "panel/mouse_main.h"
#include "panel/regions.h"
#include "toolkit/display/surface.h"

namespace panel {

namespace {

constexpr int kEntryHeight = 18;  // a font height of 14 and 4
constexpr int kRightFromRow = 160;
constexpr int kLongListTop = 135;  // a list of more than three entries stands high in the column
constexpr int kBelowRow = 15;
constexpr int kFrame = 7, kWellsHeight = 20;
constexpr int kSlot = 3;
constexpr int kField = 15, kPlain = 8, kCurrent = 0, kBox = 7;
constexpr int kArrowRows = 11;
// The ink saver's three values stand low, beside the row's help.
constexpr int kInkSaverTop = 205;

// y of the list's first entry where its length does not decide it, or 0.
int list_top(int menu, int row) {
  return menu == 0 && row == 5 ? kInkSaverTop : 0;
}

int label_width(const ValueList* l) {
  return 8 * static_cast<int>(std::strlen(l->labels[0])) + 6;
}

int value_of(const OpenList& l, int e) {
  return l.scroll ? l.start_num + e : e;
}

void label(const OpenList& l, int e, int colour) {
  const window_frame& f = ssm[e];
  const char* text = value_label(l.list, value_of(l, e));
  Outprintf(f.topx + 3, f.topy + 1, text ? text : "", colour);
}

// Where the value the list's variable holds stands, for a list that does not scroll and for
// one that does.
void place(OpenList* l, int v) {
  if (!l->scroll) {
    l->num = v < 0 ? 0 : v % l->get_item;
    l->cur = l->num;
    l->start_num = 0;
    return;
  }
  l->num = v < 0 ? 0 : (v > l->item - 1 ? l->item - 1 : v);
  l->cur = l->num > kMaxItem - 1 ? kMaxItem - 1 : l->num;
  l->start_num = l->num - l->cur;
}

void layout(OpenList* l, int px, int py, int top) {
  int base = py + kBelowRow;
  if (top) base = top;
  if (l->get_item > 3) base = kLongListTop;
  for (int i = 0; i < l->get_item; ++i) {
    window_frame& f = ssm[i];
    f.startx = 0;
    f.starty = int16_t(i);
    f.topx = int16_t(px + kRightFromRow - l->boxwid);
    f.endx = int16_t(px + kRightFromRow);
    f.topy = int16_t(base + kEntryHeight * i);
    f.endy = int16_t(f.topy + kEntryHeight);
  }
}

void frame(const OpenList& l) {
  const window_frame &first = ssm[0], &last = ssm[l.get_item - 1];
  const int bottom = last.endy + (l.scroll ? kFrame + kWellsHeight : kFrame);
  hbox1a(first.topx - kFrame, first.topy - kFrame, first.endx + kFrame, bottom, kField);
  if (!l.scroll) return;
  const int half = l.boxwid / 2;
  hbox3b(last.topx, last.endy + 2, last.topx + half - 1, last.endy + kWellsHeight, kBox);
  hbox3b(last.topx + half + 1, last.endy + 2, last.endx, last.endy + kWellsHeight, kBox);
}

}  // namespace

void open_list(OpenList* l, int px, int py, int menu, int row) {
  l->menu = menu;
  l->row = row;
  l->list = row_list(menu, row);
  l->variable = row_variable(menu, row);
  l->item = row_items(menu, row);
  l->get_item = l->item > kMaxItem ? kMaxItem : l->item;
  l->scroll = l->item > kMaxItem;
  l->boxwid = label_width(l->list);
  layout(l, px, py, list_top(menu, row));
  frame(*l);
  place(l, l->variable ? *l->variable : 0);
  for (int e = 0; e < l->get_item; ++e) draw_plain(*l, e);
  if (l->scroll) draw_arrows(*l);
  const window_frame& f = ssm[l->cur];
  Getimage(f.topx, f.topy, f.endx - 1, f.endy - 1, kSlot);
  draw_current(*l, l->cur);
}

void draw_current(const OpenList& l, int e) {
  const window_frame& f = ssm[e];
  hbox3a(f.topx, f.topy, f.endx - 1, f.endy - 1, kBox);
  label(l, e, kCurrent);
}

void draw_plain(const OpenList& l, int e) {
  label(l, e, kPlain);
}

void clear_entry(const OpenList& l, int e) {
  const window_frame& f = ssm[e];
  tk::hsolidbarpxy(f.topx, f.topy, f.endx - 1, f.endy - 1, kField);
  draw_plain(l, e);
}

void move_current(const OpenList& l, int befo, int e) {
  Putimage(ssm[befo].topx, ssm[befo].topy, kSlot);
  const window_frame& f = ssm[e];
  Getimage(f.topx, f.topy, f.endx - 1, f.endy - 1, kSlot);
  draw_current(l, e);
}

void relabel(const OpenList& l) {
  for (int e = 0; e < l.get_item; ++e)
    if (e != l.cur) draw_plain(l, e);
}

void draw_arrows(const OpenList& l) {
  const window_frame& last = ssm[l.get_item - 1];
  const int up = l.num == 0 ? kPlain : kField;
  const int down = l.num == l.item - 1 ? kPlain : kField;
  for (int k = 0; k < kArrowRows; ++k) {
    tk::hhline(last.topx + 30 - k, last.endy + 5 + k, 2 * k, up);
    tk::hhline(last.topx + l.boxwid / 2 + 20 + k, last.endy + 6 + k, 20 - 2 * k, down);
  }
}

}  // namespace panel
