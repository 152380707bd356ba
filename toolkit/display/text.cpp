// Text output: strings laid out in character cells of the current window, output modes and
// magnification, and the Latin character drawn from the registered font.
#include "toolkit/display/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "toolkit/display/attr.h"
#include "toolkit/display/bracket.h"
#include "toolkit/display/driver.h"

namespace tk {

const putfont_t _putfont16 = {&_hputfont16x16, &_hputfont8x16, 8, 16};
const putfont_t _putORfont16 = {&_hputORfont16x16, &_hputORfont8x16, 8, 16};
const putfont_t _putORfontx16 = {&_hputORfont16nx16m, &_hputORfont8nx16m, 8, 16};

sint _xmag = 1, _ymag = 1;
sint _noctrlcode = 0, _islinefeednewline = 1;

namespace {
// A glyph larger than these already covers the whole screen.
constexpr int kMaxXmag = 80, kMaxYmag = 30;

bool magnifying(font_fn* slot) {
  return slot == &_hputfont8nx16m || slot == &_hputORfont8nx16m || slot == &_hputfont16nx16m ||
         slot == &_hputORfont16nx16m;
}

// The layout rectangle: each axis from the current window, or from the full screen when that
// coordinate is absolute.
struct Layout {
  int left, right, width, top, bottom, height;
};

Layout calcwin(int x, int y) {
  const window_t* wx = x >= 0 ? _CW : _FW;
  const window_t* wy = y >= 0 ? _CW : _FW;
  return {wx->left, wx->right, wx->width, wy->top, wy->bottom, wy->height};
}

// Plain opaque 8 x 16 Latin text can go to the driver a stretch at a time: the same pixels as a
// glyph a call, without the per-glyph look-ups.
bool run_possible() {
  return _CW->eputfont == &_hputfont8x16 && _CW->eputchapxy == _eputch8x16 && _CW->isnormattr &&
         _CW->charspace == 8;
}

// The glyph of a Latin code as the window's fonts give it, or nullptr where there is none.
const uint8_t* eng_glyph(int c) {
  const uint8_t* font = _CW->ENG;
  int index = c;
  if (c >= 0x80) {
    font = _CW->EGR, index = c - 0x80;
  } else if (c >= 0x21 && c <= 0x7E && _CW->AUX) {
    font = _CW->AUX, index = c - 0x21;
  }
  return font && index >= 0 && index <= 0x7F ? font + 16 * index : nullptr;
}

// Draws the printable codes from text[i] on that still start on the line at px, and returns
// how many it drew (0 when the first one has no glyph).
unsigned put_run(const char* text, unsigned i, unsigned limit, int px, int py, int right) {
  const uint8_t* glyphs[80];
  unsigned n = 0;
  while (n < 80 && i + n < limit && px + 8 * int(n) <= right) {
    uint8_t c = uint8_t(text[i + n]);
    if (c < 0x20 || c > 0x7E) break;
    const uint8_t* g = eng_glyph(c);
    if (!g) break;
    glyphs[n++] = g;
  }
  if (n == 0) return 0;
  bool b = bracket_enter(px, py, 8 * int(n), 16);
  _hputfont8x16run(px, py, glyphs, int(n), _CW->forecolor, _CW->backcolor);
  bracket_leave(b);
  return n;
}
}  // namespace

void reset_text() {
  _xmag = _ymag = 1;
  __hputhanja = nullptr;
  _noctrlcode = 0;
  _islinefeednewline = 1;
}

void hsetoutputmode(const putfont_t* mode) {
  if (_hanmode == 0 || !mode) return;
  _CW->hputfont = mode->hputfont;
  _CW->eputfont = mode->eputfont;
  _CW->charspace = mode->charspace;
  _CW->linespace = mode->linespace;
}

void hsetenlarge(int xmag, int ymag) {
  if (xmag > 0) {
    _xmag = sint(xmag < kMaxXmag ? xmag : kMaxXmag);
    _CW->charspace = sint(8 * _xmag);
  }
  if (ymag > 0) {
    _ymag = sint(ymag < kMaxYmag ? ymag : kMaxYmag);
    _CW->linespace = sint(16 * _ymag);
  }
}

int _eputch8x16(int c, int px, int py) {
  const uint8_t* glyph = eng_glyph(c);
  if (!glyph || !_CW->eputfont) return -1;
  uint8_t copy[16];
  if (!_CW->isnormattr) {
    std::memcpy(copy, glyph, sizeof copy);
    _applyattr(_CW->engattr, copy);
    glyph = copy;
  }
  _drawglyph(_CW->eputfont, 8, px, py, glyph);
  return 0;
}

void _drawglyph(font_fn* slot, int width, int px, int py, const uint8_t* glyph) {
  bool mag = magnifying(slot);
  bool b = bracket_enter(px, py, mag ? width * _xmag : width, mag ? 16 * _ymag : 16);
  (*slot)(px, py, glyph, _CW->forecolor, _CW->backcolor);
  bracket_leave(b);
}

int _eputchpxy(int c, int x, int y) {
  return _CW->eputchapxy(c, _absx(x), _absy(y));
}

void _linefeed(int* py) {
  *py += _CW->linespace;
  if (*py + _CW->linespace - 1 > _CW->bottom) {
    *py -= _CW->linespace;
    if (_CW->autoscroll) _CW->autoscroll();
  }
}

void _linefeed2(const window_t* window, int* py) {
  if (*py + 2 * window->linespace - 1 > window->bottom && window->autoscroll) {
    *py -= window->linespace;
    window->autoscroll();
  }
}

void hputsnpxy(int x, int y, int n, const char* text) {
  if (!text) return;
  Layout r = calcwin(x, y);
  long long ax = x >= 0 ? x : -(long long)x, ay = y >= 0 ? y : -(long long)y;
  int cs = _CW->charspace, ls = _CW->linespace;
  long long len = (long long)std::strlen(text);
  if (_CW->textjustify == 1) ax -= (cs * len) / 2;
  if (_CW->textjustify == 2) ax -= cs * len + 1;
  if (ax >= r.width) ax = r.width - ((uint8_t)text[0] > 0x80 ? 2 * cs : cs);
  if (ay >= r.height) ay = r.height - ls;
  int px = int(r.left + ax), py = int(r.top + ay);
  unsigned limit = unsigned(n);
  int tab = _CW->tabsize * cs;
  const bool runs = run_possible();

  for (unsigned i = 0; text[i] && i < limit;) {
    uint8_t c = uint8_t(text[i]);
    bool ctrl = !_noctrlcode && (c < 0x20 || c == 0x7F);
    if (c >= 0x80) {
      uint8_t c2 = uint8_t(text[i + 1]);
      if (c2 == 0 || i + 1 >= limit) break;
      if (px + cs > r.right) {
        px = r.left;
        _linefeed(&py);
      }
      if (_CW->hputchapxy) _CW->hputchapxy(c, c2, px, py);
      px += 2 * cs;
      i += 2;
    } else if (ctrl && c == '\t') {
      ++i;
      // A tab stop of no width cannot advance the pen; such a tab is ignored.
      if (tab <= 0) continue;
      int stop = r.left + ((px - r.left) / tab + 1) * tab;
      if (stop > r.right) {
        _linefeed(&py);
        if (_islinefeednewline) px = r.left;
      } else {
        px = stop;
      }
      continue;
    } else if (ctrl && c == '\n') {
      ++i;
      _linefeed(&py);
      if (_islinefeednewline) {
        px = r.left;
        continue;
      }
    } else if (ctrl && c == '\r') {
      ++i;
      px = r.left;
      continue;
    } else if (ctrl) {
      ++i;  // other control codes are ignored and do not move the pen
    } else if (unsigned k = runs ? put_run(text, i, limit, px, py, r.right) : 0) {
      px += 8 * int(k);
      i += k;
    } else {
      if (_CW->eputchapxy) _CW->eputchapxy(c, px, py);
      px += cs;
      ++i;
    }
    if (px > r.right) {
      px = r.left;
      _linefeed(&py);
    }
  }
}

void hputspxy(int x, int y, const char* text) {
  hputsnpxy(x, y, -1, text);
}

int hprintfpxy(int x, int y, const char* format, ...) {
  char buffer[256];
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(buffer, sizeof buffer, format, ap);
  va_end(ap);
  if (n < 0) return n;
  hputsnpxy(x, y, -1, buffer);
  // Longer output is cut at the buffer; the count is what was written.
  return n < int(sizeof buffer) ? n : int(sizeof buffer) - 1;
}

}  // namespace tk
