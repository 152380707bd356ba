// The template of a field edit: each editable template character says what may be typed at its
// position; everything else (the bytes of a double-byte character included) is literal text
// that the cursor skips and no insertion or deletion moves.
#include "toolkit/input/template.h"

#include <cstring>

#include "toolkit/display/surface.h"
#include "toolkit/input/editor.h"

namespace tk {

int _tfirst = 0;

namespace {
constexpr char kEditable[] = "*!#9AaCcEeHhKkLlNnVvXxYy";
char tmpl[kMaxTemplateField + 1];
uint8_t kind[kMaxTemplateField];  // upper-case template character, 0 for a literal

int upper(int c) {
  return c >= 'a' && c <= 'z' ? c - 32 : c;
}
bool letter(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool digit(int c) {
  return c >= '0' && c <= '9';
}
int step_at(const char* s, int p) {
  return ishangul1st(s, p) ? 2 : 1;
}
int step_before(const char* s, int p) {
  return p >= 2 && ishangul1st(s, p - 2) ? 2 : 1;
}
}  // namespace

int _settemplate(const char* templ) {
  std::memset(kind, 0, sizeof kind);
  std::memcpy(tmpl, templ, size_t(_max));
  tmpl[_max] = '\0';
  _tfirst = -1;
  for (int p = 0; p < _max;) {
    uint8_t c = uint8_t(tmpl[p]);
    if (c >= 0x80) {
      // A double-byte character cut by the field's end becomes a space.
      if (p + 1 >= _max) tmpl[p] = ' ';
      p += 2;
      continue;
    }
    if (c && std::strchr(kEditable, c)) {
      kind[p] = uint8_t(upper(c));
      if (_tfirst < 0) _tfirst = p;
    }
    ++p;
  }
  if (_tfirst >= 0) return 0;
  _tfirst = 0;
  return kErrRect;
}

int _tkind(int p) {
  return p >= 0 && p < _max ? kind[p] : 0;
}
bool _teditable(int p) {
  return _tkind(p) != 0;
}
int _trun(int p) {
  int n = 0;
  while (_teditable(p + n)) ++n;
  return n;
}
int _tlast(const char* s) {
  int last = _tfirst;
  for (int p = _tfirst; p < _max; p += step_at(s, p))
    if (_teditable(p)) last = p;
  return last;
}

void _tprepare(char* s, int length) {
  int n = int(strnlen(s, size_t(length)));
  for (int p = n; p < _max; ++p) s[p] = ' ';
  s[_max] = '\0';
  for (int p = 0; p < _max;) {
    if (!_teditable(p)) {
      s[p] = tmpl[p];
      ++p;
    } else if (uint8_t(s[p]) >= 0x80 && !_teditable(p + 1)) {
      s[p++] = ' ';
    } else {
      p += uint8_t(s[p]) >= 0x80 ? 2 : 1;
    }
  }
}

int _tleft(const char* s, int p) {
  int q = p;
  while (q > _tfirst) {
    q -= step_before(s, q);
    if (_teditable(q)) return q;
  }
  return _tfirst;
}

int _tright(const char* s, int p) {
  int q = p;
  for (;;) {
    int n = q + step_at(s, q);
    if (n > _max - 1) break;
    q = n;
    if (_teditable(q)) return q;
  }
  if (_teditable(q)) return q;
  return _teditable(p) ? p : _tleft(s, q);
}

int _tclassify(int key, int p) {
  if (key < 32 || key > 126) return -1;
  bool han = _hangulmode != 0;
  switch (_tkind(p)) {
    case '!':
      return han ? alpha2han(key) : upper(key);
    case 'X':
      return han ? alpha2han(key) : key;
    case '#':
      return digit(key) || key == '+' || key == '-' || key == ' ' ? key : -1;
    case '9':
      return digit(key) ? key : -1;
    case 'A':
      return letter(key) ? key : -1;
    case 'C':
      return !letter(key) ? -1 : han ? alpha2han(key) : key;
    case 'E':
      return key;
    case 'H':
      return letter(key) ? alpha2han(key) : -1;
    case 'K':
      return letter(key) ? alpha2han(key) : key;
    case 'L':
      return upper(key) == 'T' || upper(key) == 'F' ? key : -1;
    case 'N':
      return letter(key) || digit(key) ? key : -1;
    case 'V':
      return digit(key) || std::strchr("+- ,.", key) ? key : -1;
    case 'Y':
      return upper(key) == 'Y' || upper(key) == 'N' ? key : -1;
    default:  // '*' and literals
      return -1;
  }
}

bool _tsyllablefits(int p) {
  int k = _tkind(p);
  return k && std::strchr("!CHKX", k) && _teditable(p + 1);
}

int _tstrhins(char* s, int pos, int) {
  int run = _trun(pos);
  if (run < 2) {
    if (run == 1) s[pos] = ' ';
    return 0;
  }
  int dropped = run >= 3 && ishangul1st(s, pos + run - 3);
  if (dropped) s[pos + run - 3] = s[pos + run - 2] = ' ';
  std::memmove(s + pos + 2, s + pos, size_t(run - 2));
  s[pos] = s[pos + 1] = ' ';
  return dropped;
}

int _tstreins(char* s, int pos, int) {
  int run = _trun(pos);
  if (run < 1) return 0;
  int dropped = run >= 2 && ishangul1st(s, pos + run - 2);
  if (dropped) s[pos + run - 2] = s[pos + run - 1] = ' ';
  std::memmove(s + pos + 1, s + pos, size_t(run - 1));
  s[pos] = ' ';
  return dropped;
}

int _tstrhdel(char* s, int pos) {
  int n = step_at(s, pos);
  int run = _trun(pos);
  if (run < n) return 0;
  std::memmove(s + pos, s + pos + n, size_t(run - n));
  std::memset(s + pos + run - n, ' ', size_t(n));
  return n == 2;
}

int _thanroom(const char* s, int* cursor, int) {
  if (_tsyllablefits(*cursor)) return 1;
  int q = _tright(s, *cursor);
  if (q == *cursor || !_tsyllablefits(q)) return 0;
  *cursor = q;
  return 1;
}

}  // namespace tk
