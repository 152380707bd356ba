#pragma once
// The line editor (hgetln) and the template field editor (hgetdata): the editing keys, the
// settings both share, the working state of the one edit that runs at a time, and the string
// routines for text that mixes single-byte and two-byte characters. Insertions and deletions go
// through three routine pointers, so that the composition and the key handling are the same for
// free text and for a template whose literal characters must not move.
#include <cstdint>

#include "toolkit/input/hangul.h"

namespace tk {

// The editing keys, as key codes (0: no key).
struct key_t {
  int16_t enter, cancel, leftchar, rightchar, leftword, rightword, linebegin, lineend, delleft,
      delchar, delword, delafter, delline;
};
extern key_t _key;

// Hangul-mode toggles: {key code, shift mask}, up to five, ended by a pair with code 0.
struct hankey_t {
  int16_t code, mask;
};
extern hankey_t _hankey[6];
int checkhankey(int code, int shift);
// A Hangul-mode toggle or Ins: commits the pending syllable (moving past it) and flips the mode;
// 1 when the key was one of them.
int _modekey(int key);
// Before a control key: commits the pending syllable in place unless the key is delleft; 1 when
// the key clears the field (delline, or cancel with _allowcanceldelline).
int _controlclears(int key);
inline bool _printablekey(int key) {
  return key >= 32 && key <= 126;
}
// The key is this editing key (a field of 0 is no key).
inline bool _iskey(int key, int16_t field) {
  return field != 0 && key == field;
}

extern int16_t _hangulmode, _insertmode, _showcursor, _cursordelaytime, _cursorcolor, _restoreline,
    _allowfirstdelline, _allowcanceldelline, _tailfillchar, _lastkey, _cuttail;

// The cursor's attribute routines (1 on, 0 off, -1 report the state in lastattr): the first for a
// cell that is not a space, the second for a space.
using attrset_fn = void (*)(int v);
extern attrset_fn _cursorattr[2];
void hsetbufcursor(attrset_fn first, attrset_fn second, int colour);

// Waits for a key with a blinking cursor at cell (x + cursor * character width, y) of the current
// window; pending is the syllable being composed, shown in place of the text there.
using waitkey_fn = int (*)(int x, int y, const hanindex_t* pending, const char* text, int cursor);
extern waitkey_fn _hwaitkey;
int __hwaitkey(int x, int y, const hanindex_t* pending, const char* text, int cursor);

// Working state of the running edit.
extern char* _str;
extern int _curp, _lastp, _max, _px0, _py0;
using strins_fn = int (*)(char* s, int pos, int max);
using strdel_fn = int (*)(char* s, int pos);
extern strins_fn _strhins, _streins;
extern strdel_fn _strhdel;
// Whether a syllable may start at *cursor, moving the cursor where one may (template editor).
using hanroom_fn = int (*)(const char* s, int* cursor, int max);
extern hanroom_fn _hanroom;

int hgetln(char* s, int length);
int hgetdata(char* s, const char* templ);

// Plain string routines on terminated strings of at most max bytes.
char* strins(char* s, int pos, const char* ins);
int strhins(char* s, int pos, int max);
int streins(char* s, int pos, int max);
int strhdel(char* s, int pos);
char* strndel(char* s, int pos, unsigned n);
int _plainhanroom(const char* s, int* cursor, int max);

int iswhat(int ch, const char* extra);
char* strcuttail(char* s);

// The length of the text in a buffer of at most limit bytes, made whole: the text ends at the
// first terminator or at limit, and a first byte left without its second is dropped.
int _wholetext(char* s, int limit);

// Key table, settings and state back to their start values (tests).
void reset_editor();

}  // namespace tk
