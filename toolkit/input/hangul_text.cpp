// The string side of Hangul composition. While a syllable is pending its two cells are held in
// the text as two spaces at the cursor (so the text around it is laid out as it will be); the
// automaton's result is written there when the syllable is complete, and the history of the
// syllable's states lets Backspace take back one key at a time.
#include <cstring>

#include "toolkit/input/editor.h"
#include "toolkit/input/hangul.h"

namespace tk {

hanindex_t _han = {kIniFill, kMedFill, kFinFill};
hanindex_t _hanhistory[kHanHistory];
uint8_t _hanhistdepth = 0;

namespace {

void push_history(const hanindex_t& h) {
  if (_hanhistdepth >= kHanHistory)
    _hanhistory[kHanHistory - 1] = h;
  else
    _hanhistory[_hanhistdepth++] = h;
}

bool is_jamo(int c) {
  return (c > kIniFill && c < kIniFill + 20) || (c > kMedFill && c < kMedFill + 22);
}

// At the end of the text, or on its last character.
bool at_end_or_last(const char* s, int c) {
  int len = int(std::strlen(s));
  return c >= len || c + (ishangul1st(s, c) ? 2 : 1) >= len;
}

// Two spaces at c and c + 1 over whatever stood there, leaving no half character after them.
void reserve_over(char* s, int c) {
  if (at_end_or_last(s, c))
    s[c + 2] = '\0';
  else if (ishangul1st(s, c + 1))
    s[c + 2] = ' ';
  s[c] = s[c + 1] = ' ';
}

// Room for a new syllable at the cursor.
void inshanspace(char* s, int* cursor, int max) {
  if (_insertmode)
    _strhins(s, *cursor, max);
  else
    reserve_over(s, *cursor);
}

// Commits han at the cursor with the next syllable to follow: in insert mode the reserved pair
// moves on behind the committed syllable.
void fixinshancode(hanindex_t* han, char* s, int* cursor, int max) {
  if (_insertmode)
    _strhins(s, *cursor, max);
  else if (at_end_or_last(s, *cursor))
    s[*cursor + 2] = '\0';
  _combinehancode(s, *cursor, han);
  _inithanindex(han);
  if (*cursor < max - 2) *cursor += 2;
}

}  // namespace

void reset_hangul() {
  _splitinitialdouble = _splitmedialcomplex = _splitfinalcomplex = 1;
  _initial2final = _allowmistyping = 1;
  _splitfinaldouble = 0;
  _alpha2hantbl = _alpha2han2set;
  _inithanindex(&_han);
  _hanhistdepth = 0;
}

int _hangul_process(int jamo, hanindex_t* han, char* s, int* cursor, int max) {
  if (!is_jamo(jamo)) return 0;
  int redraw = 0;
  if (_isfixed(han)) {
    if (!_hanroom(s, cursor, max)) return 0;
    inshanspace(s, cursor, max);
    _hanhistdepth = 0;
    redraw = 1;
  }
  hanstep_t r = _hancompose(*han, jamo);
  *han = r.han;
  if (_isfixed(&r.next)) {
    push_history(*han);
    return redraw;
  }
  _hanhistdepth = 0;
  int c0 = *cursor;
  fixinshancode(han, s, cursor, max);
  if (!_hanroom(s, cursor, max)) {
    // No room for the next syllable: it is dropped, and so is what was reserved for it.
    for (int k = 0; k < 2 && _insertmode && c0 + 2 < int(std::strlen(s)) && s[c0 + 2] == ' '; ++k)
      _strhdel(s, c0 + 2);
    return 1;
  }
  if (*cursor == c0 || *cursor == c0 + 2)
    reserve_over(s, *cursor);
  else
    inshanspace(s, cursor, max);
  *han = r.next;
  if (r.next.med != kMedFill) push_history({r.next.ini, kMedFill, kFinFill});
  push_history(r.next);
  return 1;
}

void _fixengcode(int ch, char* s, int* cursor, int max) {
  int len = int(std::strlen(s));
  if (*cursor > len) *cursor = len;
  if (_insertmode) {
    _streins(s, *cursor, max);
    len = int(std::strlen(s));
    if (*cursor >= len) return;  // no room at all (a field of no width)
  } else if (*cursor >= len) {
    s[*cursor + 1] = '\0';
  } else if (ishangul1st(s, *cursor)) {
    s[*cursor + 1] = ' ';
  }
  s[*cursor] = char(ch);
  if (*cursor < max - 1) ++*cursor;
}

int _alphanum_process(int ch, hanindex_t* han, char* s, int* cursor, int max) {
  _fixhancode2(han, s, cursor, max);
  _fixengcode(ch, s, cursor, max);
  return 1;
}

int _backspace_process(hanindex_t* han, char* s, int* cursor) {
  if (_isfixed(han)) return 0;
  if (_hanhistdepth > 0) --_hanhistdepth;
  if (_hanhistdepth > 0)
    *han = _hanhistory[_hanhistdepth - 1];
  else
    _inithanindex(han);
  // A syllable started by a vowel that could not join has an empty state at the bottom of its
  // history: reaching it ends the syllable as an empty history does.
  if (!_isfixed(han)) return 0;
  _hanhistdepth = 0;
  _strhdel(s, *cursor);
  _strhdel(s, *cursor);
  return 1;
}

void _fixhancode(hanindex_t* han, char* s, int* cursor) {
  if (_isfixed(han)) return;
  if (at_end_or_last(s, *cursor)) s[*cursor + 2] = '\0';
  _combinehancode(s, *cursor, han);
  _inithanindex(han);
  _hanhistdepth = 0;
}

void _fixhancode2(hanindex_t* han, char* s, int* cursor, int max) {
  if (_isfixed(han)) return;
  _fixhancode(han, s, cursor);
  if (*cursor < max - 2) *cursor += 2;
}

}  // namespace tk
