// The window's opening size, the letterbox and the pointer's screen pixel, on tables of screen and
// window sizes.
#include <gtest/gtest.h>

#ifdef INK_HAVE_SDL
#include <algorithm>
#include <cmath>
#include <ostream>

#include "pc/frontend/sdl/window_fit.h"

namespace pc {
// For the failure messages.
void PrintTo(const Size& s, std::ostream* os) {
  *os << s.w << " x " << s.h;
}
void PrintTo(const Rect& r, std::ostream* os) {
  *os << r.w << " x " << r.h << " at " << r.x << ", " << r.y;
}
void PrintTo(const Point& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ")";
}
}  // namespace pc

namespace {

constexpr pc::Size kVga{640, 480}, kHercules{640, 400};

TEST(WindowPlan, TheLargestWholeScaleThatFitsTheScreen) {
  struct Case {
    pc::Size usable;
    int wish;
    pc::Size picture;
    pc::Size size;
    int scale;
  } cases[] = {
      {{1024, 768}, 2, kVga, {640, 480}, 1},  // 1280 x 960 would be cut off
      {{1024, 768}, 1, kVga, {640, 480}, 1},
      {{800, 600}, 2, kVga, {640, 480}, 1},
      {{800, 600}, 4, kVga, {640, 480}, 1},
      {{1280, 1024}, 2, kVga, {640, 480}, 1},  // no room left for the side borders
      {{1280, 1024}, 4, kVga, {640, 480}, 1},
      {{1366, 768}, 2, kVga, {640, 480}, 1},
      {{1920, 1080}, 2, kVga, {1280, 960}, 2},
      {{1920, 1040}, 2, kVga, {1280, 960}, 2},  // a task bar below
      {{1920, 1080}, 3, kVga, {1280, 960}, 2},
      {{1920, 1080}, 4, kVga, {1280, 960}, 2},
      {{1920, 1080}, 1, kVga, {640, 480}, 1},
      {{1680, 1023}, 2, kVga, {1280, 960}, 2},  // a top bar
      {{3840, 2160}, 2, kVga, {1280, 960}, 2},
      {{3840, 2160}, 3, kVga, {1920, 1440}, 3},
      {{3840, 2160}, 4, kVga, {2560, 1920}, 4},
      {{3840, 2160}, 0, kVga, {1280, 960}, 2},  // not a scale: the default
      {{3840, 2160}, 9, kVga, {1280, 960}, 2},
      {{1920, 1080}, 2, kHercules, {1280, 800}, 2},
      {{1920, 1080}, 3, kHercules, {1280, 800}, 2},
      {{1024, 768}, 2, kHercules, {640, 400}, 1},
      {{0, 0}, 3, kVga, {1920, 1440}, 3},  // a display that reports no area: the wish stands
  };
  for (const Case& c : cases) {
    pc::WindowPlan p = pc::plan_window(c.wish, c.usable, c.picture);
    EXPECT_EQ(p.size, c.size) << c.usable.w << "x" << c.usable.h << " wish " << c.wish;
    EXPECT_EQ(p.scale, c.scale) << c.usable.w << "x" << c.usable.h << " wish " << c.wish;
    EXPECT_FALSE(p.maximised);
  }
}

TEST(WindowPlan, AScreenTooSmallForScaleOneGetsTheFittedPictureMaximised) {
  pc::WindowPlan p = pc::plan_window(2, {640, 480}, kVga);
  EXPECT_EQ(p.size, (pc::Size{576, 432}));
  EXPECT_EQ(p.scale, 0);
  EXPECT_TRUE(p.maximised);
  p = pc::plan_window(1, {800, 480}, kVga);
  EXPECT_EQ(p.size, (pc::Size{576, 432}));
  EXPECT_TRUE(p.maximised);
  p = pc::plan_window(2, {640, 400}, kHercules);  // fitted to its own aspect
  EXPECT_EQ(p.size, (pc::Size{563, 352}));
}

// Over a sweep of screens: the window with its decorations fits (once the screen has room for
// them), keeps the aspect to a pixel, and a larger screen never gets a smaller window.
TEST(WindowPlan, EveryScreenGetsAWindowThatFits) {
  for (pc::Size picture : {kVga, kHercules})
    for (int wish = 1; wish <= pc::kMaxScale; ++wish)
      for (int w = 100; w <= 4000; w += 37) {
        pc::Size last{0, 0};
        for (int h = 100; h <= 2400; h += 23) {
          pc::WindowPlan p = pc::plan_window(wish, {w, h}, picture);
          EXPECT_LE(p.size.w + pc::kDecorationRoom.w, std::max(w, pc::kDecorationRoom.w + 1));
          EXPECT_LE(p.size.h + pc::kDecorationRoom.h, std::max(h, pc::kDecorationRoom.h + 1));
          EXPECT_LE(std::abs(p.size.w * picture.h - p.size.h * picture.w), picture.w);
          EXPECT_LE(p.scale, wish);
          EXPECT_GE(p.size.w, last.w) << w << "x" << h;
          last = p.size;
        }
      }
}

TEST(Letterbox, ThePictureCentredWithBarsOnTheLongSides) {
  struct Case {
    pc::Size area, picture;
    pc::Rect rect;
  } cases[] = {
      {{640, 480}, kVga, {0, 0, 640, 480}},
      {{1280, 960}, kVga, {0, 0, 1280, 960}},
      {{1024, 768}, kVga, {0, 0, 1024, 768}},
      {{1920, 1080}, kVga, {240, 0, 1440, 1080}},
      {{1000, 700}, kVga, {33, 0, 933, 700}},
      {{800, 800}, kVga, {0, 100, 800, 600}},
      {{700, 480}, kVga, {30, 0, 640, 480}},
      {{1024, 768}, kHercules, {0, 64, 1024, 640}},
      {{1366, 768}, kHercules, {68, 0, 1229, 768}},
      {{1, 1}, kVga, {0, 0, 1, 1}},
      {{0, 0}, kVga, {0, 0, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pc::letterbox(c.area, c.picture), c.rect) << c.area.w << "x" << c.area.h;
}

TEST(Letterbox, TheWholeScaleBelowTheRectangle) {
  EXPECT_EQ(pc::whole_scale({240, 0, 1440, 1080}, kVga), 2);
  EXPECT_EQ(pc::whole_scale({0, 0, 1280, 960}, kVga), 2);
  EXPECT_EQ(pc::whole_scale({0, 0, 1279, 960}, kVga), 1);
  EXPECT_EQ(pc::whole_scale({0, 0, 2560, 1920}, kVga), 4);
  EXPECT_EQ(pc::whole_scale({0, 0, 576, 432}, kVga), 1);  // below 1: smoothed from 1
}

// Every window pixel, bars and a margin outside the window included, against a model of the
// drawn picture: the screen pixel whose scaled area holds the window pixel's centre, the nearest
// edge pixel off the picture.
TEST(WindowToPicture, EveryWindowPixelHitsTheScreenPixelDrawnUnderIt) {
  const pc::Size windows[] = {{640, 480},   {1280, 960}, {1024, 768}, {1000, 700}, {700, 480},
                              {1920, 1080}, {576, 432},  {800, 800},  {641, 481}};
  for (pc::Size picture : {kVga, kHercules})
    for (pc::Size win : windows) {
      pc::Rect r = pc::letterbox(win, picture);
      auto model = [](int p, int start, int len, int n) {
        double at = (p + 0.5 - start) * n / len;
        return std::clamp(int(std::floor(at)), 0, n - 1);
      };
      for (int x = -8; x < win.w + 8; ++x) {
        pc::Point got = pc::window_to_picture({x, r.y + r.h / 2}, win, picture);
        ASSERT_EQ(got.x, model(x, r.x, r.w, picture.w)) << win.w << "x" << win.h << " x " << x;
      }
      for (int y = -8; y < win.h + 8; ++y) {
        pc::Point got = pc::window_to_picture({r.x + r.w / 2, y}, win, picture);
        ASSERT_EQ(got.y, model(y, r.y, r.h, picture.h)) << win.w << "x" << win.h << " y " << y;
      }
    }
}

TEST(WindowToPicture, WholeScalesHitBlocksAndBarsGoToTheEdge) {
  // At scale 2 each screen pixel is a 2 x 2 block.
  for (int x = 0; x < 1280; ++x)
    EXPECT_EQ(pc::window_to_picture({x, 5}, {1280, 960}, kVga), (pc::Point{x / 2, 2}));
  // Full screen on 1920 x 1080: 240-pixel bars left and right.
  EXPECT_EQ(pc::window_to_picture({0, 0}, {1920, 1080}, kVga), (pc::Point{0, 0}));
  EXPECT_EQ(pc::window_to_picture({239, 540}, {1920, 1080}, kVga), (pc::Point{0, 240}));
  EXPECT_EQ(pc::window_to_picture({240, 540}, {1920, 1080}, kVga), (pc::Point{0, 240}));
  EXPECT_EQ(pc::window_to_picture({1679, 1079}, {1920, 1080}, kVga), (pc::Point{639, 479}));
  EXPECT_EQ(pc::window_to_picture({1680, 0}, {1920, 1080}, kVga), (pc::Point{639, 0}));
  // A drag that leaves the window stops at the edge.
  EXPECT_EQ(pc::window_to_picture({-300, 5000}, {1024, 768}, kVga), (pc::Point{0, 479}));
  // Fractional scales: each screen pixel gets a run of one or two window pixels at 1.6.
  int run = 0, prev = 0;
  for (int x = 0; x < 1024; ++x) {
    int px = pc::window_to_picture({x, 0}, {1024, 768}, kVga).x;
    if (px != prev) {
      EXPECT_EQ(px, prev + 1);
      EXPECT_TRUE(run == 1 || run == 2) << x;
      run = 0;
      prev = px;
    }
    ++run;
  }
  EXPECT_EQ(prev, 639);
}

}  // namespace
#endif
