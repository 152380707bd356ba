#pragma once
// The item list that is open: the values its row offers now, where its entries stand beside the
// settings column, which value is current and which window of a long list is shown, and the
// drawing of its frame, entries and arrow wells. item_bar moves through it; one list is open at
// a time.
#include <cstdint>

#include "panel/printer/settings.h"

namespace panel {

constexpr int kMaxItem = 6;  // entries shown at once; a longer list scrolls

struct OpenList {
  int menu, row;
  const ValueList* list;
  int16_t* variable;  // nullptr for the Default Setting list, whose value is a local
  int item;           // values the list offers now
  int get_item;       // entries shown
  bool scroll;
  int boxwid;
  int num;        // the current value's index in the whole list
  int cur;        // its entry
  int start_num;  // the value shown in entry 0
};

// Chooses the list, places the current value, computes the entries into ssm and draws the
// frame, the labels, the arrows and the current look (its background in slot 3). px, py are
// the option row's top-left corner.
void open_list(OpenList* l, int px, int py, int menu, int row);

// Entry e: the raised box and the black label over whatever is there (its background is saved
// elsewhere); the grey label on the white field; cleared to white and labelled grey.
void draw_current(const OpenList& l, int e);
void draw_plain(const OpenList& l, int e);
void clear_entry(const OpenList& l, int e);
// The current look onto entry e of a list that does not scroll: slot 3 goes back on entry befo
// and takes entry e's background first.
void move_current(const OpenList& l, int befo, int e);
// Every entry but the current one relabelled grey, after a long list scrolled.
void relabel(const OpenList& l);
// The two arrows of a long list: grey at the end the current value stands at, white otherwise.
void draw_arrows(const OpenList& l);

}  // namespace panel
