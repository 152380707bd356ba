#pragma once
// A window of text rows inside a box, as both programs' viewers show a text file: a table of the
// rows read, a few of them on the screen at a time, and steps of one row that scroll the text
// area and print only the row that came into view.
namespace hbox {

struct RowView {
  const char* rows;  // `count` rows of `stride` bytes, each terminated
  int stride, count;
  int cells;                // the most cells a row shows
  int x, top, step, shown;  // the first row's text position, the row pitch, rows on the screen
  int x1, y1, x2, y2;       // the text area a step scrolls, inclusive
  int colour, background;   // of the text and of the rows a scroll uncovers
  int below = 0;            // the row below the last one shown
};

// The first rows, from the top (rows past the end stay as they are).
void show_rows(RowView& v);
// Up to |n| steps of one row, down for n > 0 and up for n < 0; the number of steps made.
int move_rows(RowView& v, int n);
// The viewer keys: Up and Down one step, PgUp and PgDn up to five. The number of steps made
// (0 at an end, where the viewers beep), or -1 for any other key.
int step_rows(RowView& v, int key);

}  // namespace hbox
