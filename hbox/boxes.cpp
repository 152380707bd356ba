// The box family. Fixed colours come from the toolkit's colour map so a remapped palette stays
// consistent with the rest of the screen.
#include "hbox/hbox.h"
#include "toolkit/display/surface.h"

namespace hbox {
namespace {

int map(int k) {
  return tk::_colormap[k];
}

// The bright form of a dark colour and the dark form of a bright one.
int companion(int c) {
  return c <= 7 ? c + 8 : c - 8;
}

void vline(int x, int y1, int y2, int color) {
  tk::hvline(x, y1, y2 - y1 + 1, color);
}
void hline(int x1, int x2, int y, int color) {
  tk::hhline(x1, y, x2 - x1 + 1, color);
}

void outline(int x1, int y1, int x2, int y2, int color) {
  vline(x1, y1, y2, color);
  hline(x1, x2, y1, color);
  vline(x2, y1, y2, color);
  hline(x1, x2, y2, color);
}

void bevel(int px1, int py1, int px2, int py2, int color, int upper_left, int lower_right) {
  tk::hsolidbarpxy(px1, py1, px2, py2, color);
  vline(px1, py1, py2, upper_left);
  hline(px1, px2, py1, upper_left);
  vline(px2, py1, py2, lower_right);
  hline(px1, px2, py2, lower_right);
}

// Two outlines at insets 0 and 1; on each side the inner line goes first so the outer one wins
// the shared corners.
void etched(int px1, int py1, int px2, int py2, int color, int light, int dark) {
  tk::hsolidbarpxy(px1 + 2, py1 + 2, px2 - 2, py2 - 2, color);
  vline(px1 + 1, py1 + 1, py2 - 1, dark);
  vline(px1, py1, py2, light);
  hline(px1 + 1, px2 - 1, py1 + 1, dark);
  hline(px1, px2, py1, light);
  vline(px2 - 1, py1 + 1, py2 - 1, light);
  vline(px2, py1, py2, dark);
  hline(px1 + 1, px2 - 1, py2 - 1, light);
  hline(px1, px2, py2, dark);
}

}  // namespace

void hbox3a(int px1, int py1, int px2, int py2, int color) {
  bevel(px1, py1, px2, py2, color, companion(color), map(0));
}

void hbox3b(int px1, int py1, int px2, int py2, int color) {
  bevel(px1, py1, px2, py2, color, map(0), companion(color));
}

void hbox00(int px1, int py1, int px2, int py2, int color) {
  vline(px1, py1, py2 - 1, color);
  hline(px1, px2 - 1, py1, color);
  vline(px2, py1, py2 - 1, color);
  hline(px1, px2, py2, color);
}

void hbox1a(int px1, int py1, int px2, int py2, int color) {
  tk::hsolidbarpxy(px1, py1, px2, py2, map(7));
  tk::hsolidbarpxy(px1 + 6, py1 + 6, px2 - 6, py2 - 6, color);
  outline(px1 + 5, py1 + 5, px2 - 5, py2 - 5, map(0));
  outline(px1, py1, px2, py2, map(0));
  vline(px1 + 1, py1 + 1, py2 - 1, map(15));
  hline(px1 + 1, px2 - 1, py1 + 1, map(15));
  vline(px2 - 4, py1 + 4, py2 - 4, map(15));
  hline(px1 + 4, px2 - 4, py2 - 4, map(15));
}

void hbox1b(int px1, int py1, int px2, int py2, int color) {
  static const int kRidge[5] = {0, 8, 15, 8, 0};
  tk::hsolidbarpxy(px1, py1, px2, py2, color);
  for (int k = 0; k < 5; ++k) {
    int c = map(kRidge[k]);
    vline(px1 + k, py1 + k, py2 - k - 1, c);
    hline(px1 + k, px2 - k - 1, py1 + k, c);
    vline(px2 - k, py1 + k, py2 - k, c);
    hline(px1 + k, px2 - k, py2 - k, c);
  }
}

void hbox4a(int px1, int py1, int px2, int py2, int color) {
  etched(px1, py1, px2, py2, color, map(15), map(0));
}

void hbox4b(int px1, int py1, int px2, int py2, int color) {
  etched(px1, py1, px2, py2, color, map(0), map(15));
}

}  // namespace hbox
