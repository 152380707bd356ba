#include "panel/mouse_main.h"

#include "toolkit/display/surface.h"
#include "toolkit/input/mouse.h"

namespace panel {

window_frame ssm[20];

namespace {

bool inside(const window_frame& f, int x, int y) {
  return f.topx <= x && x <= f.endx && f.topy <= y && y <= f.endy;
}

// First record of f[0..last] that holds the point, or -1.
int find(const window_frame* f, int last, int x, int y) {
  for (int i = 0; i <= last; ++i)
    if (inside(f[i], x, y)) return i;
  return kHitNone;
}

bool between(int lo, int v, int hi) {
  return lo < v && v < hi;
}

int hints(int x, int y) {
  if (between(475, x, 531) && between(5, y, 20)) return kHitF1;
  if (between(475, x, 627) && between(20, y, 35)) return kHitF2;
  if (between(525, x, 614) && between(300, y, 321)) return kHitPort;
  return kHitNone;
}

int main_buttons(int x, int y, int base) {
  int i = find(mmenu, 3, x, y);
  return i < 0 ? kHitNone : base + i;
}

int list_hits(int max_num, int x, int y) {
  // A caller's count beyond the table is held to it; no entries means no entry hits.
  if (max_num > 19) max_num = 19;
  if (max_num >= 0) {
    int i = find(ssm, max_num, x, y);
    if (i >= 0) return i;
    // The two buttons share the entries' width, as the list draws them: a click counts where
    // it lands, whatever the width of the list's labels.
    const window_frame& e = ssm[max_num];
    const int half = (e.endx - e.topx) / 2;
    if (between(e.endy + 2, y, e.endy + 20)) {
      if (between(e.topx, x, e.topx + half - 1)) return kHitWellUp;
      if (between(e.topx + half + 1, x, e.endx)) return kHitWellDown;
    }
  }
  int r = main_buttons(x, y, kHitBase);
  if (r >= 0) return r;
  if (between(smenu[0].topx, x, smenu[7].endx) && between(smenu[0].topy, y, smenu[7].endy))
    return kHitSettingsColumn;
  if (between(mmenu[0].topx, x, mmenu[3].endx) && between(mmenu[0].topy, y, mmenu[3].endy))
    return kHitButtonColumn;
  return kHitNone;
}

}  // namespace

int mouse_main(int order, int max_num) {
  int x = tk::_moucurapx - tk::_CW->left;
  int y = tk::_moucurapy - tk::_CW->top;
  int r = kHitNone;
  switch (order) {
    case 1:
      r = main_buttons(x, y, 0);
      if (r < 0) {
        int i = find(smenu, 7, x, y);
        if (i >= 0) r = kHitBase + i;
      }
      break;
    case 2:
      r = find(smenu, max_num > 7 ? 7 : max_num, x, y);
      if (r < 0) r = main_buttons(x, y, kHitBase);
      break;
    case 3:
      r = list_hits(max_num, x, y);
      break;
    default:
      return kHitNone;
  }
  return r >= 0 ? r : hints(x, y);
}

}  // namespace panel
