#pragma once
// Where the window opens and where the emulated screen sits in it: plain arithmetic on sizes, the
// same for the opening size, the drawing and the pointer, so that what is drawn and what a click
// hits never disagree, and the tests need no display.
namespace pc {

struct Size {
  int w = 0, h = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// Room a window manager's title bar and borders take around the client area.
inline constexpr Size kDecorationRoom{16, 48};
inline constexpr int kMaxScale = 4;

struct WindowPlan {
  Size size;       // the client area the window opens with
  int scale;       // whole scale of the picture, 0 when the picture is fitted below 1
  bool maximised;  // too small a screen even for scale 1: the window is maximised as well
};

// The window for a picture on a display whose usable area (without panels and docks) is usable:
// the wished scale (1..kMaxScale, anything else counts as 2) when it fits with the decorations,
// else the largest whole scale that fits, else the largest size of the picture's aspect that fits.
// A display that reports no area leaves the wish as it is.
WindowPlan plan_window(int wish, Size usable, Size picture);

// The largest rectangle of the picture's aspect in an area of the given size, centred: the rest
// are black bars.
Rect letterbox(Size area, Size picture);

// The screen pixel under the window point p (window coordinates, the window of size window):
// the picture pixel whose scaled area holds the centre of p. Points in the bars or outside the
// window go to the nearest edge pixel, as a pointer stops at a monitor's edge.
Point window_to_picture(Point p, Size window, Size picture);

// The whole scale a picture is first enlarged to before it is smoothed to its rectangle: the
// largest that does not exceed the rectangle, at least 1.
int whole_scale(Rect dest, Size picture);

}  // namespace pc
