#pragma once
// What both editors do around their key loop: fit the field into the window, keep the text the
// edit started with for Esc, switch the output settings an edit needs and put them back, and
// redraw the field from a cell on. Private to toolkit/input.
#include <cstdint>

#include "toolkit/display/surface.h"

namespace tk {

// The output settings of an edit, for its duration: left justification, no tail fill, and
// control bytes drawn as glyphs so that one byte always takes one cell of the field.
class EditSession {
 public:
  EditSession();
  ~EditSession();
  EditSession(const EditSession&) = delete;
  EditSession& operator=(const EditSession&) = delete;

 private:
  sint justify_, noctrl_;
  int16_t tailfill_;
};

// The field length for `want` bytes at the window's text position (sets _px0, _py0), or -21
// (kept in _errorcode) when it is empty or wider than the screen.
int _fieldlength(int want);

// A far-heap copy of the first `limit` bytes of s (up to its terminator), or nullptr (and
// _errorcode -22) when there is no memory.
char* _savetext(const char* s, int limit);
// Puts the copy back into s (terminated, whole within limit) and frees it; nullptr is ignored.
void _restoretext(char* s, char* copy, int limit, bool put_back);

// Draws _str from byte `from` on, then spaces over the cells up to `oldlen` that the text no
// longer covers; all within the _max cells of the field.
void _redrawfield(int from, int oldlen);

}  // namespace tk
