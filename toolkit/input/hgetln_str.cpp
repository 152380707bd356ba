// The plain string routines of the line editor: make room for one or two bytes, delete a
// character, with the text kept within the field and never ending in half a character.
#include <cstring>

#include "toolkit/input/editor.h"

namespace tk {

namespace {
// Shortens s to at most n bytes, cutting before a double-byte character that would be split;
// 1 when the character cut at was a double-byte one.
int cut_whole(char* s, int n) {
  int len = int(std::strlen(s));
  if (n < 0) n = 0;
  if (len <= n) return 0;
  int at = n > 0 && ishangul1st(s, n - 1) ? n - 1 : n;
  int dbl = ishangul1st(s, at);
  s[at] = '\0';
  return dbl;
}

int clamp_pos(const char* s, int pos) {
  int len = int(std::strlen(s));
  return pos < 0 ? 0 : pos > len ? len : pos;
}
}  // namespace

char* strins(char* s, int pos, const char* ins) {
  size_t len = std::strlen(s), n = std::strlen(ins);
  size_t at = size_t(clamp_pos(s, pos));
  std::memmove(s + at + n, s + at, len - at + 1);
  std::memcpy(s + at, ins, n);
  return s + len + n;
}

int streins(char* s, int pos, int max) {
  if (max < 1) return 0;
  int dropped = int(std::strlen(s)) >= max ? cut_whole(s, max - 1) : 0;
  strins(s, pos, " ");
  return dropped;
}

int strhins(char* s, int pos, int max) {
  if (max < 2) return 0;
  int dropped = int(std::strlen(s)) >= max - 1 ? cut_whole(s, max - 2) : 0;
  strins(s, pos, "  ");
  return dropped;
}

char* strndel(char* s, int pos, unsigned n) {
  size_t len = std::strlen(s);
  if (n < 1 || pos < 0 || size_t(pos) + n > len) return s + len;
  std::memmove(s + pos, s + pos + n, len - pos - n + 1);
  std::memset(s + len - n, _tailfillchar, n);
  s[len] = '\0';
  return _tailfillchar ? s + len : s + len - n;
}

int strhdel(char* s, int pos) {
  int dbl = ishangul1st(s, pos);
  strndel(s, pos, dbl ? 2 : 1);
  return dbl;
}

int _plainhanroom(const char*, int* cursor, int max) {
  return *cursor < max - 1 ? 1 : 0;
}

int _wholetext(char* s, int limit) {
  int p = 0;
  while (p < limit && s[p]) {
    if (uint8_t(s[p]) < 0x80) {
      ++p;
    } else {
      if (p + 1 >= limit || !s[p + 1]) break;
      p += 2;
    }
  }
  s[p] = '\0';
  return p;
}

}  // namespace tk
