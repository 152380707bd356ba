// The image put and the scroll against plain per-pixel models, for random records, bit offsets
// and positions on both driver families, in both lane widths. Whole display memory is compared,
// so a write outside the screen or outside the rectangle shows too.
#include <cstring>
#include <random>
#include <vector>

#include "pixel_model.h"
#include "toolkit/display/blit_image.h"

using namespace pixelmodel;

namespace {

class SpeedPaths : public DriverTest {};

// What scrolling [x, x + w) x [y, y + h) by n rows leaves, clipped to the screen.
Memory scrolled(const Layout& l, const Memory& before, int x, int y, int w, int h, int n, bool up) {
  Memory want = before;
  int cx = std::max(x, 0), cy = std::max(y, 0);
  int cx1 = std::min(x + w, l.width), cy1 = std::min(y + h, l.height), ch = cy1 - cy;
  if (cx < cx1 && ch > 0 && n > 0 && n < ch)
    for (int k = 0; k < l.planes; ++k)
      for (int j = 0; j < ch - n; ++j)
        for (int px = cx; px < cx1; ++px) {
          int from = up ? cy + n + j : cy + j, to = up ? cy + j : cy + n + j;
          set_bit(want, l, k, px, to, bit(before, l, k, px, from));
        }
  return want;
}

TEST_P(SpeedPaths, ImagePutMatchesThePixelModel) {
  const Layout& l = layout_;
  std::mt19937 rng(20240611);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int t = 0; t < 120; ++t) {
    int ss = pick(0, 7), w, h, x, y;
    switch (t % 3) {
      case 0:  // rows as long as the lines, at a bit offset: the whole-plane run
        w = 8 * 80 - ss - pick(0, 7), h = pick(2, l.height), x = pick(0, 7), y = pick(-3, 3);
        break;
      case 1:  // narrow, often inside one byte
        w = pick(1, 20), h = pick(1, 12), x = pick(-20, 650), y = pick(-12, l.height + 2);
        break;
      default:
        w = pick(1, 700), h = pick(1, 60), x = pick(-100, 660), y = pick(-60, l.height + 2);
    }
    int bs = tk::blit::image_bytes_per_row(ss, w);
    std::vector<uint8_t> rec(4 + size_t(l.planes) * h * bs);  // exact size: over-reads show
    for (auto& b : rec) b = uint8_t(rng());
    rec[0] = uint8_t(ss), rec[1] = 0, rec[2] = uint8_t(bs), rec[3] = uint8_t(bs >> 8);
    Memory want = random_memory(l, rng);
    write_memory(l, want);
    for (int k = 0; k < l.planes; ++k) {
      const uint8_t* plane = rec.data() + 4 + size_t(l.planes - 1 - k) * h * bs;
      for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
          int px = x + i, py = y + j, sb = ss + i;
          if (px < 0 || py < 0 || px >= l.width || py >= l.height) continue;
          set_bit(want, l, k, px, py, (plane[j * bs + sb / 8] >> (7 - sb % 8)) & 1);
        }
    }
    tk::_hputimage(x, y, w, h, rec.data());
    ASSERT_TRUE(read_memory(l) == want)
        << "case " << t << ": " << w << "x" << h << " at " << x << "," << y << " bit " << ss;
  }
}

TEST_P(SpeedPaths, ScrollMatchesThePixelModel) {
  const Layout& l = layout_;
  std::mt19937 rng(7031);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int t = 0; t < 80; ++t) {
    int x = pick(-20, 650), y = pick(-20, l.height), w = pick(1, 700), h = pick(1, 120);
    int n = pick(-1, 40);
    bool up = t % 2 == 0;
    if (t % 5 == 0) x = 0, w = 640;                            // whole lines
    if (t % 5 == 1) x = pick(0, 110), w = pick(520, 640 - x);  // spans nearly the lines
    Memory before = random_memory(l, rng), want = scrolled(l, before, x, y, w, h, n, up);
    write_memory(l, before);
    (up ? tk::_hscroll : tk::_hbackscroll)(x, y, w, h, n);
    ASSERT_TRUE(read_memory(l) == want)
        << "case " << t << ": " << w << "x" << h << " at " << x << "," << y << " by " << n;
  }
}

// Spans of 32 bytes and more go as one stream a plane on the 16-colour driver: every line start
// against the stream's 64-byte vectors (y 0-3), one line to many (the stream's ends and its
// period of four lines), overlapping moves by one line, spans from the narrowest to the width
// less a pixel, up and down, down to the last line of the screen.
TEST_P(SpeedPaths, WideScrollsMatchThePixelModel) {
  const Layout& l = layout_;
  std::mt19937 rng(5150);
  const Memory before = random_memory(l, rng);
  struct Rect {
    int x, w;
  };
  const Rect spans[] = {{8, 256}, {30, 569}, {3, 637}, {0, 639}, {100, 540}};
  for (int y : {0, 1, 2, 3, -1})
    for (int lines : {1, 2, 3, 4, 5, 6, 9, 13, 21})
      for (int n : {1, 3, 16})
        for (const Rect& r : spans)
          for (bool up : {true, false}) {
            const int h = lines + n, top = y < 0 ? l.height - h : y;
            const Memory want = scrolled(l, before, r.x, top, r.w, h, n, up);
            write_memory(l, before);
            (up ? tk::_hscroll : tk::_hbackscroll)(r.x, top, r.w, h, n);
            ASSERT_TRUE(memory_is(l, want)) << (up ? "up " : "down ") << r.w << "x" << h << " at "
                                            << r.x << "," << top << " by " << n;
          }
}

INSTANTIATE_TEST_SUITE_P(Drivers, SpeedPaths, ::testing::ValuesIn(kCases), case_name);

}  // namespace
