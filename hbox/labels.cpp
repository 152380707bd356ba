// Label output: plain lines and hot-letter labels.
#include <cstring>

#include "hbox/hbox.h"
#include "toolkit/display/surface.h"
#include "toolkit/display/text.h"

namespace hbox {
namespace {

constexpr int kWorkSize = 30;  // 29 characters and the terminator
constexpr int kMaxWork = 64;
constexpr int kAdvance = 8;  // labels are meant for the 8 x 16 font at enlargement 1

// The background is whatever lies under the first cell, so a label blends into any box.
void sample_colours(int left, int top, int color) {
  tk::_CW->backcolor = static_cast<tk::sint>(tk::hgetpixel(left + 1, top + 1));
  tk::_CW->forecolor = static_cast<tk::sint>(color);
}

}  // namespace

void Outprintf(int left, int top, const char* text, int color) {
  sample_colours(left, top, color);
  tk::hputspxy(left, top, text ? text : "");
}

void Outprintf2(int left, int top, const char* text, int color, int flag) {
  Outprintf2(left, top, text, color, flag, kWorkSize);
}

void Outprintf2(int left, int top, const char* text, int color, int flag, int size) {
  sample_colours(left, top, color);
  if (size < 1 || size > kMaxWork) size = kWorkSize;
  char work[kMaxWork];
  int n = 0, pos = -1;
  char hot = 0;
  bool marked = false;
  for (const char* p = text ? text : ""; *p && n < size - 1; ++p) {
    if (*p == '~') {
      marked = true;
      continue;
    }
    if (marked && pos < 0) {
      hot = *p;
      pos = n;
    }
    marked = false;
    work[n++] = *p;
  }
  work[n] = '\0';
  tk::hputspxy(left, top, work);
  if (flag == 1 && pos >= 0) {
    const char letter[2] = {hot, '\0'};
    tk::_CW->forecolor = 4;
    tk::hputspxy(left + kAdvance * pos, top, letter);
  }
}

char* midstr(char* dest, const char* src, int start, int num) {
  if (!dest) return dest;
  dest[0] = '\0';
  if (!src) return dest;
  size_t len = std::strlen(src);
  size_t from = start > 1 ? static_cast<size_t>(start - 1) : 0;
  if (from >= len) return dest;
  size_t count = len - from;
  if (num > 0 && static_cast<size_t>(num) < count) count = static_cast<size_t>(num);
  std::memmove(dest, src + from, count);
  dest[count] = '\0';
  return dest;
}

}  // namespace hbox
