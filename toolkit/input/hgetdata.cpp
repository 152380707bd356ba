// The template field editor: a fixed-layout field whose template says, position by position,
// what may be typed there and which text is literal. It shares the keys, settings, cursor and
// Hangul composition of the line editor; its insertions and deletions stay inside the run of
// editable positions at the cursor, so the field keeps its length and its literals.
#include <cstring>

#include "toolkit/display/surface.h"
#include "toolkit/display/text.h"
#include "toolkit/input/editor.h"
#include "toolkit/input/editor_field.h"
#include "toolkit/input/keyboard.h"
#include "toolkit/input/template.h"

namespace tk {

int iswhat(int ch, const char* extra) {
  if (ch < 32 || ch > 255) return 1;
  int r = 2;
  if (ch < 128) {
    bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    r = letter ? 4 : (ch >= '0' && ch <= '9') ? 8 : ch == ' ' ? 0x40 : 0x10;
    if (ch == '+' || ch == '-') r |= 0x20;
  }
  if (extra && std::strchr(extra, ch)) r |= 0x80;
  return r;
}

char* strcuttail(char* s) {
  int len = int(std::strlen(s));
  while (len > 0 && s[len - 1] == ' ' && !ishangul2nd(s, len - 1)) --len;
  s[len] = '\0';
  return s + len;
}

namespace {

int step_before(const char* s, int p) {
  return p >= 2 && ishangul1st(s, p - 2) ? 2 : 1;
}

// A word starts at p when p holds text and the editable position before it a space.
bool word_start(const char* s, int p) {
  return p > _tfirst && s[p] != ' ' && _teditable(p - 1) && s[p - 1] == ' ';
}

void clear_field(char* s) {
  s[0] = '\0';
  _tprepare(s, _max);
  _curp = _tfirst;
}

bool field_control(int key) {
  char* s = _str;
  bool pending = !_isfixed(&_han);
  if (_controlclears(key)) {
    clear_field(s);
    return true;
  }
  if (_iskey(key, _key.enter) || _iskey(key, _key.cancel)) return pending;
  if (_iskey(key, _key.delleft)) {
    if (pending) return _backspace_process(&_han, s, &_curp) != 0;
    if (_curp == _tlast(s) && s[_curp] != ' ') {
      _strhdel(s, _curp);
      return true;
    }
    if (_curp <= _tfirst) return false;
    _curp = _tleft(s, _curp);
    _strhdel(s, _curp);
    return true;
  }
  if (_iskey(key, _key.delword)) {
    int run = _trun(_curp);
    for (int n = 0; n < run && s[_curp] != ' '; ++n) _strhdel(s, _curp);
    bool text_after = false;
    for (int p = _curp; p < _curp + run; ++p) text_after = text_after || s[p] != ' ';
    for (int n = 0; text_after && n < run && s[_curp] == ' '; ++n) _strhdel(s, _curp);
    return true;
  }
  if (_iskey(key, _key.delafter)) {
    std::memset(s + _curp, ' ', size_t(_trun(_curp)));
    return true;
  }
  if (_iskey(key, _key.leftchar)) {
    _curp = _tleft(s, _curp);
  } else if (_iskey(key, _key.rightchar)) {
    _curp = _tright(s, _curp);
  } else if (_iskey(key, _key.leftword)) {
    while (_curp > _tfirst && _teditable(_curp - step_before(s, _curp))) {
      _curp -= step_before(s, _curp);
      if (word_start(s, _curp)) break;
    }
  } else if (_iskey(key, _key.rightword)) {
    for (int q; (q = _tright(s, _curp)) > _curp;) {
      bool run_start = !_teditable(q - 1);
      _curp = q;
      if (run_start || word_start(s, _curp)) break;
    }
  } else if (_iskey(key, _key.linebegin)) {
    _curp = _tfirst;
  } else if (_iskey(key, _key.lineend)) {
    int p = _tlast(s);
    for (int q; p > _tfirst && s[p] == ' ' && (q = _tleft(s, p)) < p;) p = q;
    for (int q; s[p] != ' ' && (q = _tright(s, p)) > p;) p = q;
    _curp = p;
  } else if (_iskey(key, _key.delchar)) {
    _strhdel(s, _curp);
    return true;
  } else if (pending) {
    _curp = _tright(s, _curp);
  }
  return pending;
}

bool protected_delete(int key) {
  return _tkind(_curp) == '*' &&
         (_iskey(key, _key.delleft) || _iskey(key, _key.delchar) || _iskey(key, _key.delword) ||
          _iskey(key, _key.delafter) || _iskey(key, _key.delline));
}

// One key; true when the field must be redrawn.
bool field_key(int key) {
  char* s = _str;
  bool pending = !_isfixed(&_han);
  if (_modekey(key)) return pending;
  int c = _printablekey(key) ? _tclassify(key, _curp) : -1;
  if (c >= 0x80) return _hangul_process(c, &_han, s, &_curp, _max) != 0;
  if (c >= 0) {
    _fixhancode2(&_han, s, &_curp, _max);
    if (pending) {
      // The syllable was committed: the key goes to the position after it, by its rules.
      if (!_teditable(_curp)) _curp = _tright(s, _curp);
      c = _tclassify(key, _curp);
      if (c >= 0x80) _hangul_process(c, &_han, s, &_curp, _max);
      if (c < 0 || c >= 0x80) return true;
    }
    _fixengcode(c, s, &_curp, _max);
    return true;
  }
  if (protected_delete(key)) return false;
  return field_control(key);
}

}  // namespace

int hgetdata(char* s, const char* templ) {
  _strhins = _tstrhins, _streins = _tstreins, _strhdel = _tstrhdel, _hanroom = _thanroom;
  if (!s || !templ) return _errorcode = kErrRect;
  int tlen = int(std::strlen(templ));
  int max = _fieldlength(tlen);
  if (max < 0) return max;
  _max = max;
  if (_max >= kMaxTemplateField || _settemplate(templ) < 0) return _errorcode = kErrRect;
  char* saved = nullptr;
  if (_restoreline && !(saved = _savetext(s, tlen))) return kErrMemory;
  EditSession session;
  _str = s;
  _inithanindex(&_han);
  _hanhistdepth = 0;
  _tprepare(s, tlen);
  _curp = _tfirst;
  hputsnpxy(_px0, _py0, _max, s);
  waitkey_fn wait = _hwaitkey ? _hwaitkey : __hwaitkey;
  int key;
  bool first = true;
  do {
    if (!_teditable(_curp)) _curp = _tright(s, _curp);
    if (!_isfixed(&_han) && !_tsyllablefits(_curp)) _inithanindex(&_han);
    int before = _curp;
    key = wait(_px0, _py0, &_han, s, _curp);
    _lastkey = int16_t(key);
    bool cleared = first && _allowfirstdelline && _printablekey(key) && _tkind(_curp) != '*' &&
                   !checkhankey(key, shiftstatus(255));
    if (cleared) {
      clear_field(s);
      before = _curp;
    }
    first = false;
    bool redraw = field_key(key) || cleared;
    if (redraw) _redrawfield(before < _curp ? before : _curp, _max);
  } while (key != _key.enter && key != _key.cancel);
  bool restore = key == _key.cancel && saved;
  _restoretext(s, saved, tlen, restore);
  if (restore) _redrawfield(0, _max);
  if (_cuttail) strcuttail(s);
  return key;
}

}  // namespace tk
