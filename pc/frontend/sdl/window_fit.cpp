#include "pc/frontend/sdl/window_fit.h"

#include <algorithm>
#include <cstdint>

namespace pc {

namespace {

bool empty(Size s) {
  return s.w <= 0 || s.h <= 0;
}

// Picture pixel (0..n-1) of the window pixel p on an axis where the picture spans len pixels
// from start: the one under p's centre, the ends for points beyond them.
int axis_pixel(int p, int start, int len, int n) {
  int64_t centre = (2 * (int64_t(p) - start) + 1) * n;  // in units of 1 / (2 len) picture pixel
  if (centre < 0) return 0;
  return int(std::min<int64_t>(centre / (2 * int64_t(len)), n - 1));
}

}  // namespace

WindowPlan plan_window(int wish, Size usable, Size picture) {
  if (empty(picture)) picture = {640, 480};
  int scale = wish >= 1 && wish <= kMaxScale ? wish : 2;
  if (empty(usable)) return {{picture.w * scale, picture.h * scale}, scale, false};
  for (; scale >= 1; --scale) {
    Size s{picture.w * scale, picture.h * scale};
    if (s.w + kDecorationRoom.w <= usable.w && s.h + kDecorationRoom.h <= usable.h)
      return {s, scale, false};
  }
  Size room{std::max(1, usable.w - kDecorationRoom.w), std::max(1, usable.h - kDecorationRoom.h)};
  Rect fitted = letterbox(room, picture);
  return {{fitted.w, fitted.h}, 0, true};
}

Rect letterbox(Size area, Size picture) {
  if (empty(area)) return {0, 0, std::max(area.w, 0), std::max(area.h, 0)};
  if (empty(picture)) return {0, 0, area.w, area.h};
  int64_t w = area.w, h = area.h;
  // Rounded to the nearest pixel; it never passes the side that limits the other.
  if (int64_t(area.w) * picture.h <= int64_t(area.h) * picture.w)
    h = (int64_t(area.w) * picture.h + picture.w / 2) / picture.w;
  else
    w = (int64_t(area.h) * picture.w + picture.h / 2) / picture.h;
  w = std::max<int64_t>(w, 1);
  h = std::max<int64_t>(h, 1);
  return {int((area.w - w) / 2), int((area.h - h) / 2), int(w), int(h)};
}

Point window_to_picture(Point p, Size window, Size picture) {
  if (empty(picture)) return {};
  Rect r = letterbox(window, picture);
  if (r.w <= 0 || r.h <= 0) return {};
  return {axis_pixel(p.x, r.x, r.w, picture.w), axis_pixel(p.y, r.y, r.h, picture.h)};
}

int whole_scale(Rect dest, Size picture) {
  if (empty(picture)) return 1;
  return std::max(1, std::min(dest.w / picture.w, dest.h / picture.h));
}

}  // namespace pc
