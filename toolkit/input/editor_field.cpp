// The field around an edit: its size in the window, the copy kept for Esc, the output settings
// of an edit and the redraw of the field's cells.
#include "toolkit/input/editor_field.h"

#include <cstring>

#include "pc/services.h"
#include "toolkit/display/text.h"
#include "toolkit/input/editor.h"

namespace tk {

EditSession::EditSession()
    : justify_(_CW->textjustify), noctrl_(_noctrlcode), tailfill_(_tailfillchar) {
  _CW->textjustify = 0;
  _noctrlcode = 1;
  _tailfillchar = 0;
}

EditSession::~EditSession() {
  _CW->textjustify = justify_;
  _noctrlcode = noctrl_;
  _tailfillchar = tailfill_;
}

int _fieldlength(int want) {
  const window_t* w = _CW;
  int cs = w->charspace;
  _px0 = w->apx - w->left;
  _py0 = w->apy - w->top;
  int fit = cs > 0 && _px0 >= 0 ? (w->width - _px0) / cs : 0;
  int screen = _FW->charspace > 0 ? _pxmax / _FW->charspace + 1 : 0;
  int max = want < fit ? want : fit;
  if (want <= 0 || max <= 0 || max > screen) {
    _errorcode = kErrRect;
    return kErrRect;
  }
  return max;
}

char* _savetext(const char* s, int limit) {
  size_t n = strnlen(s, size_t(limit));
  char* copy = static_cast<char*>(pc::farmalloc(uint32_t(n + 1)));
  if (!copy) {
    _errorcode = kErrMemory;
    return nullptr;
  }
  std::memcpy(copy, s, n);
  copy[n] = '\0';
  return copy;
}

void _restoretext(char* s, char* copy, int limit, bool put_back) {
  if (!copy) return;
  if (put_back) {
    std::memcpy(s, copy, std::strlen(copy) + 1);
    _wholetext(s, limit);
  }
  pc::farfree(copy);
}

void _redrawfield(int from, int oldlen) {
  static const char kSpaces[] =
      "                                                                "
      "                                                                ";
  int cs = _CW->charspace;
  int len = int(std::strlen(_str));
  if (from < 0) from = 0;
  if (from < len && from < _max) hputsnpxy(_px0 + from * cs, _py0, _max - from, _str + from);
  if (oldlen > _max) oldlen = _max;
  int start = len > from ? len : from;
  if (start < oldlen) hputsnpxy(_px0 + start * cs, _py0, oldlen - start, kSpaces);
}

}  // namespace tk
