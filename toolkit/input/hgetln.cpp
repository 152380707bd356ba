// The line editor: one line of mixed single-byte and Hangul text edited in place, with the
// editing keys of _key, insert and overwrite, and Hangul composition while Hangul input is on.
// The editing keys and settings live here and are shared with the template field editor.
#include <cstring>

#include "pc/services.h"
#include "toolkit/display/attr.h"
#include "toolkit/display/text.h"
#include "toolkit/input/editor.h"
#include "toolkit/input/editor_field.h"
#include "toolkit/input/keyboard.h"

namespace tk {

namespace {
constexpr key_t kKeys = {0x000D, 0x001B, 0x4B00, 0x4D00, 0x7300, 0x7400, 0x4700,
                         0x4F00, 0x0008, 0x5300, 0x0014, 0x0000, 0x0019};
constexpr int kHanKeys = 6;
constexpr hankey_t kHanKeyTable[kHanKeys] = {{0x0020, 0x0003}, {0x5700, 0x0000}};
}  // namespace

key_t _key = kKeys;
hankey_t _hankey[kHanKeys] = {kHanKeyTable[0], kHanKeyTable[1]};
int16_t _hangulmode = 1, _insertmode = 1, _showcursor = 1, _cursordelaytime = 6, _cursorcolor = -1,
        _restoreline = 1, _allowfirstdelline = 1, _allowcanceldelline = 1, _tailfillchar = 0,
        _lastkey = 0, _cuttail = 1;
attrset_fn _cursorattr[2] = {hsetreverse, hsetreverse};
waitkey_fn _hwaitkey = __hwaitkey;

char* _str = nullptr;
int _curp = 0, _lastp = 0, _max = 0, _px0 = 0, _py0 = 0;
strins_fn _strhins = strhins, _streins = streins;
strdel_fn _strhdel = strhdel;
hanroom_fn _hanroom = _plainhanroom;

void reset_editor() {
  _key = kKeys;
  for (int i = 0; i < kHanKeys; ++i) _hankey[i] = kHanKeyTable[i];
  _hangulmode = _insertmode = _showcursor = _restoreline = 1;
  _allowfirstdelline = _allowcanceldelline = _cuttail = 1;
  _cursordelaytime = 6;
  _cursorcolor = -1;
  _tailfillchar = _lastkey = 0;
  _cursorattr[0] = _cursorattr[1] = hsetreverse;
  _hwaitkey = __hwaitkey;
  _str = nullptr;
  _curp = _lastp = _max = _px0 = _py0 = 0;
  _strhins = strhins, _streins = streins, _strhdel = strhdel, _hanroom = _plainhanroom;
  reset_hangul();
}

int checkhankey(int code, int shift) {
  shift &= 0x0F;
  for (int i = 0; i < kHanKeys && _hankey[i].code != 0; ++i) {
    const hankey_t& k = _hankey[i];
    if (k.code == code && ((k.mask == 0 && shift == 0) || (k.mask & shift))) return 1;
  }
  return 0;
}

void hsetbufcursor(attrset_fn first, attrset_fn second, int colour) {
  if (first) {
    _cursorattr[0] = first;
    _cursorattr[1] = second ? second : first;
  }
  _cursorcolor = int16_t(colour);
}

int _modekey(int key) {
  bool toggle = checkhankey(key, shiftstatus(255)) != 0;
  if (!toggle && key != 0x5200) return 0;
  _fixhancode2(&_han, _str, &_curp, _max);
  if (toggle)
    _hangulmode = !_hangulmode;
  else
    _insertmode = !_insertmode;
  return 1;
}

int _controlclears(int key) {
  if (!_iskey(key, _key.delleft)) _fixhancode(&_han, _str, &_curp);
  return _iskey(key, _key.delline) || (_iskey(key, _key.cancel) && _allowcanceldelline);
}

namespace {

int left_step(int p) {
  return p >= 2 && ishangul1st(_str, p - 2) ? 2 : 1;
}

// One character right, staying on the field's last cell at most; false when it cannot move.
bool right() {
  int step = ishangul1st(_str, _curp) ? 2 : 1;
  if (_curp + step > int(std::strlen(_str)) || _curp >= _max - step) return false;
  _curp += step;
  return true;
}

bool left() {
  if (_curp <= 0) return false;
  _curp -= left_step(_curp);
  return true;
}

// The keys that are neither a toggle nor typed text; the pending syllable is committed in place
// first, except for Backspace, which takes back a composition step.
bool control_key(int key) {
  char* s = _str;
  bool pending = !_isfixed(&_han);
  if (_controlclears(key)) {
    s[0] = '\0';
    _curp = 0;
    return true;
  }
  if (_iskey(key, _key.enter) || _iskey(key, _key.cancel)) return pending;
  if (_iskey(key, _key.delleft)) {
    if (pending) return _backspace_process(&_han, s, &_curp) != 0;
    if (!left()) return false;
    _strhdel(s, _curp);
    return true;
  }
  if (_iskey(key, _key.delword)) {
    for (int n = 0; n <= _max && s[_curp] && s[_curp] != ' '; ++n) _strhdel(s, _curp);
    for (int n = 0; n <= _max && s[_curp] == ' '; ++n) _strhdel(s, _curp);
    return true;
  }
  if (_iskey(key, _key.delafter)) {
    s[_curp] = '\0';
    return true;
  }
  if (_iskey(key, _key.leftchar)) {
    left();
    return pending;
  }
  if (_iskey(key, _key.rightchar)) {
    right();
    return pending;
  }
  if (_iskey(key, _key.leftword)) {
    while (_curp > 0 && s[_curp - 1] == ' ') left();
    while (_curp > 0 && s[_curp - 1] != ' ') left();
    return pending;
  }
  if (_iskey(key, _key.rightword)) {
    while (s[_curp] && s[_curp] != ' ' && right()) {
    }
    while (s[_curp] == ' ' && right()) {
    }
    return pending;
  }
  if (_iskey(key, _key.linebegin)) {
    _curp = 0;
    return pending;
  }
  if (_iskey(key, _key.lineend)) {
    _curp = int(std::strlen(s));
    if (_curp >= _max) _curp = ishangul1st(s, _max - 2) ? _max - 2 : _max - 1;
    return pending;
  }
  if (_iskey(key, _key.delchar)) {
    if (s[_curp]) _strhdel(s, _curp);
    return true;
  }
  if (pending) right();
  return true;
}

// One key; true when the text must be redrawn.
bool line_key(int key) {
  bool pending = !_isfixed(&_han);
  if (_modekey(key)) return pending;
  if (_printablekey(key)) {
    int c = _hangulmode ? alpha2han(key) : key;
    if (c >= 0x80) return _hangul_process(c, &_han, _str, &_curp, _max) != 0;
    return _alphanum_process(c, &_han, _str, &_curp, _max) != 0;
  }
  return control_key(key);
}

}  // namespace

int hgetln(char* s, int length) {
  _strhins = strhins, _streins = streins, _strhdel = strhdel, _hanroom = _plainhanroom;
  if (!s) return _errorcode = kErrRect;
  int max = _fieldlength(length);
  if (max < 0) return max;
  char* saved = nullptr;
  if (_restoreline && !(saved = _savetext(s, length))) return kErrMemory;
  EditSession session;
  _str = s, _max = max, _curp = 0;
  _inithanindex(&_han);
  _hanhistdepth = 0;
  _wholetext(s, _max);
  hputsnpxy(_px0, _py0, _max, s);
  waitkey_fn wait = _hwaitkey ? _hwaitkey : __hwaitkey;
  int key;
  bool first = true;
  do {
    _lastp = _curp;
    int oldlen = int(std::strlen(s));
    if (!_isfixed(&_han) && _curp + 2 > oldlen) oldlen = _curp + 2;
    key = wait(_px0, _py0, &_han, s, _curp);
    _lastkey = int16_t(key);
    bool cleared =
        first && _allowfirstdelline && _printablekey(key) && !checkhankey(key, shiftstatus(255));
    if (cleared) s[0] = '\0', _curp = _lastp = 0;
    first = false;
    bool redraw = line_key(key) || cleared;
    if (_curp < _lastp) _lastp = _curp;
    if (redraw) _redrawfield(_lastp, oldlen);
  } while (key != _key.enter && key != _key.cancel);
  bool restore = key == _key.cancel && saved;
  if (restore) {
    int shown = int(std::strlen(s));
    _restoretext(s, saved, length, true);
    _redrawfield(0, shown);
  } else {
    _restoretext(s, saved, length, false);
  }
  return key;
}

}  // namespace tk
