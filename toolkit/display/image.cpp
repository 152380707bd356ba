// Saved screen rectangles and scrolling.
#include "toolkit/display/image.h"

#include "toolkit/display/bracket.h"
#include "toolkit/display/driver.h"
#include "toolkit/display/surface.h"

namespace tk {

int16_t _clearblankline = 1;

int32_t himagesize(int x1, int y1, int x2, int y2) {
  int w, h;
  if (_calcrectpsize(x1, y1, &x2, &y2, &w, &h) != 0) return kErrRect;
  int64_t b = (int64_t(w) + 14) / 8, size;
  switch (_hmaxcolor) {
    case 1:
      size = h * b;
      break;
    case 15:
      size = h * 4 * b;
      break;
    case 255:
      size = int64_t(h) * w;
      break;
    case 0x7FFF:
      size = int64_t(h) * 2 * w;
      break;
    default:
      return _errorcode = kErrRect;
  }
  return int32_t(size + 8);
}

int hgetimage(int x1, int y1, int x2, int y2, void* image) {
  int w, h;
  if (!image) return kErrRect;
  if (_calcrectpsize(x1, y1, &x2, &y2, &w, &h) != 0) return kErrRect;
  int x = _absx(x1), y = _absy(y1);
  auto* p = static_cast<uint8_t*>(image);
  bool b = bracket_enter(x, y, w, h);
  _hgetimage(x, y, w, h, p + 4);
  bracket_leave(b);
  p[0] = uint8_t(w), p[1] = uint8_t(w >> 8), p[2] = uint8_t(h), p[3] = uint8_t(h >> 8);
  return 0;
}

int hputimage(int x, int y, const void* image) {
  if (!image) return kErrRect;
  auto* p = static_cast<const uint8_t*>(image);
  int w = p[0] | (p[1] << 8), h = p[2] | (p[3] << 8);
  // A record of no width or height would read as a one-pixel end coordinate; one whose bit
  // offset and bytes per row do not match its width is one the drivers will not draw.
  int s = p[4] | (p[5] << 8), bpr = p[6] | (p[7] << 8);
  if (w == 0 || h == 0 || s > 7 || bpr != (s + w - 1) / 8 + 1) return _errorcode = kErrRect;
  int x2 = -w, y2 = -h, rw, rh;
  if (_calcrectpsize(x, y, &x2, &y2, &rw, &rh) != 0) return kErrRect;
  int ax = _absx(x), ay = _absy(y);
  bool b = bracket_enter(ax, ay, w, h);
  _hputimage(ax, ay, w, h, p + 4);
  bracket_leave(b);
  return 0;
}

namespace {
int scroll(int x1, int y1, int x2, int y2, int n, bool up) {
  int w, h;
  if (_calcrectpsize(x1, y1, &x2, &y2, &w, &h) != 0) return kErrRect;
  // Scrolling by nothing changes nothing; by the whole height or more it clears everything.
  if (n <= 0) return 0;
  int x = _absx(x1), y = _absy(y1), band = n < h ? n : h;
  bool b = bracket_enter(x, y, w, h);
  if (band < h) (up ? _hscroll : _hbackscroll)(x, y, w, h, n);
  if (_clearblankline) _hclrscr(x, up ? y + h - band : y, w, band, _CW->backcolor);
  bracket_leave(b);
  return 0;
}
}  // namespace

int hscrollpxy(int x1, int y1, int x2, int y2, int n) {
  return scroll(x1, y1, x2, y2, n, true);
}
int hbackscrollpxy(int x1, int y1, int x2, int y2, int n) {
  return scroll(x1, y1, x2, y2, n, false);
}

}  // namespace tk
