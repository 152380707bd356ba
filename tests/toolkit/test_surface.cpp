// Start-up per adapter, the rectangle check and coordinate rule, bars, lines and pixels.
#include <climits>

#include "pc/trace.h"
#include "pc/video.h"
#include "test_surface_fixture.h"

using displaytest::Screen;

namespace {

struct AdapterCase {
  const char* adapter;
  int mode;       // requested
  int result;     // initstdhan
  int hanmode;    // afterwards
  int bios_mode;  // the BIOS video mode the card shows
};

TEST(SurfaceStart, ModeFollowsTheAdapter) {
  const AdapterCase cases[] = {
      {"vga", 0, 0, 3, 0x12},   {"ega", 0, 0, 2, 0x10},    {"hercules", 0, 0, 1, 7},
      {"ega64", 0, -11, 0, 3},  {"egamono", 0, -11, 0, 7}, {"none", 0, -11, 0, 3},
      {"vga", 2, 0, 2, 0x10},   {"ega", 3, -11, 0, 3},     {"vga", 1, -11, 0, 3},
      {"hercules", 1, 0, 1, 7}, {"vga", 5, -11, 0, 3},     {"vga", -1, -11, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.adapter) + " mode " + std::to_string(c.mode));
    Screen s(c.adapter);
    EXPECT_EQ(tk::initstdhan(c.mode), c.result);
    EXPECT_EQ(tk::_hanmode, c.hanmode);
    EXPECT_EQ(s.m.video().bios_mode(), c.bios_mode);
    EXPECT_EQ(tk::hgraphresult(), c.result);
    EXPECT_EQ(tk::hgraphresult(), 0);
    EXPECT_EQ(tk::_isgraphmode, c.result == 0 ? 1 : 0);
  }
}

TEST(SurfaceStart, GeometryAndDefaultWindow) {
  Screen s;
  ASSERT_EQ(s.start(), 0);
  EXPECT_EQ(tk::_pxwidth, 640);
  EXPECT_EQ(tk::_pyheight, 480);
  EXPECT_EQ(tk::_pxmax, 639);
  EXPECT_EQ(tk::_pymax, 479);
  EXPECT_EQ(tk::_hmaxcolor, 15);
  EXPECT_EQ(tk::_dispseg, 0xA000);
  EXPECT_EQ(tk::_CW, &tk::_defwin);
  EXPECT_EQ(tk::_CW->right, 639);
  EXPECT_EQ(tk::_CW->height, 480);
  EXPECT_EQ(tk::_CW->forecolor, 15);
  EXPECT_EQ(tk::_CW->backcolor, 0);
  EXPECT_EQ(tk::_CW->ENG, tk::_ENGMD1_font);
  EXPECT_EQ(tk::_CW->eputfont, &tk::_hputfont8x16);
  EXPECT_EQ(tk::_FW->ENG, nullptr);  // the full-screen copy is taken before fonts register
  EXPECT_EQ(tk::_FW->width, 640);
  // Equipment word: 80-column colour while graphics are on, the old value after closehan.
  uint16_t before = tk::_lastSCW;
  EXPECT_EQ(pc::peekw(0x40, 0x10) & 0x30, 0x20);
  tk::closehan();
  EXPECT_EQ(pc::peekw(0x40, 0x10), before);
  EXPECT_EQ(s.m.video().bios_mode(), 3);
  EXPECT_EQ(tk::_isgraphmode, 0);
}

TEST(SurfaceStart, ProgramEndRestoresTextMode) {
  Screen s;
  ASSERT_EQ(s.start(), 0);
  EXPECT_EQ(Screen::exit_status([] { pc::exit(0); }), 0);
  EXPECT_EQ(s.m.video().bios_mode(), 3);
}

TEST(SurfaceStart, SecondStartRebuildsTheWindowWithoutAModeSet) {
  Screen s;
  ASSERT_EQ(s.start(), 0);
  s.m.trace().keep_in_memory(true);
  tk::_CW->forecolor = 4;
  EXPECT_EQ(tk::initstdhan(0), 0);
  EXPECT_EQ(tk::_CW->forecolor, 15);
  EXPECT_EQ(tk::_CW->ENG, nullptr);
  EXPECT_TRUE(s.m.trace().kept().empty());
}

TEST(SurfaceBar, RectangleCheckAndCoordinates) {
  Screen s;
  ASSERT_EQ(s.start(), 0);
  EXPECT_EQ(tk::hsolidbarpxy(0, 0, 639, 479, 9), 0);
  EXPECT_EQ(Screen::count(0, 0, 639, 479, 9), 640 * 480);

  struct {
    int x1, y1, x2, y2;
  } refused[] = {{0, 0, 640, 479}, {0, 0, 639, 480},  {10, 10, 9, 20},
                 {10, 10, 20, 9},  {-630, 0, -11, 5}, {INT_MIN, INT_MIN, INT_MIN, INT_MIN}};
  for (auto r : refused) {
    EXPECT_EQ(tk::hsolidbarpxy(r.x1, r.y1, r.x2, r.y2, 2), -21);
    EXPECT_EQ(tk::hgraphresult(), -21);
    EXPECT_EQ(tk::hgraphresult(), 0);
  }
  EXPECT_EQ(Screen::count(0, 0, 639, 479, 2), 0);

  // A window at (100, 50): relative corners and sizes, and absolute ones measured on the screen.
  tk::window_t w;
  ASSERT_EQ(tk::hsetwindowpxy(&w, 100, 50, -200, -100, 15, 0, nullptr), 0);
  tk::_CW = &w;
  tk::hsolidbarpxy(0, 0, 0, 0, 0);
  EXPECT_EQ(tk::hsolidbarpxy(10, 10, -5, -3, 4), 0);
  EXPECT_EQ(Screen::count(0, 0, 639, 479, 4), 15);
  EXPECT_EQ(Screen::pixel(110, 60), 4);
  EXPECT_EQ(Screen::pixel(114, 62), 4);
  EXPECT_EQ(Screen::pixel(115, 62), 9);
  EXPECT_EQ(tk::hsolidbarpxy(0, 0, 200, 10, 4), -21);   // wider than the window
  EXPECT_EQ(tk::hsolidbarpxy(-600, -5, 639, 6, 5), 0);  // absolute: the screen is the limit
  EXPECT_EQ(Screen::pixel(600, 5), 5);
  EXPECT_EQ(Screen::pixel(639, 6), 5);
  EXPECT_EQ(Screen::pixel(599, 5), 9);
  tk::_CW = &tk::_defwin;
}

TEST(SurfaceBar, PartialBytesKeepTheirNeighbours) {
  Screen s;
  ASSERT_EQ(s.start(), 0);
  tk::hsolidbarpxy(0, 0, 639, 20, 7);
  const int spans[][2] = {{3, 5}, {3, 12}, {8, 16}, {1, 1}, {0, 639}, {9, 630}};
  for (auto sp : spans) {
    tk::hsolidbarpxy(0, 0, 639, 20, 7);
    tk::hsolidbarpxy(sp[0], 2, sp[1], 4, 12);
    for (int x = 0; x < 640; ++x) {
      int want = (x >= sp[0] && x <= sp[1]) ? 12 : 7;
      ASSERT_EQ(Screen::pixel(x, 3), want) << x;
      ASSERT_EQ(Screen::pixel(x, 1), 7) << x;
      ASSERT_EQ(Screen::pixel(x, 5), 7) << x;
    }
  }
}

TEST(SurfaceLines, LinesPixelsAndOffScreenParts) {
  Screen s;
  ASSERT_EQ(s.start(), 0);
  tk::hhline(5, 7, 10, 3);
  tk::hvline(20, 30, 4, 14);
  tk::hputpixel(639, 479, 13);
  EXPECT_EQ(Screen::count(0, 0, 639, 479, 3), 10);
  EXPECT_EQ(Screen::pixel(5, 7), 3);
  EXPECT_EQ(Screen::pixel(14, 7), 3);
  EXPECT_EQ(Screen::count(0, 0, 639, 479, 14), 4);
  EXPECT_EQ(Screen::pixel(20, 33), 14);
  EXPECT_EQ(tk::hgetpixel(639, 479), 13);
  EXPECT_EQ(tk::hgetpixel(20, 31), 14);

  tk::hhline(0, 0, 0, 6);
  tk::hvline(0, 0, -3, 6);
  EXPECT_EQ(Screen::count(0, 0, 639, 479, 6), 0);

  // The unchecked primitives clip: only the on-screen part is drawn, nothing lands elsewhere.
  tk::hhline(630, 100, 1000, 6);
  tk::hvline(300, 470, 5000, 6);
  tk::hputpixel(640, 0, 6);
  tk::hputpixel(0, 480, 6);
  tk::hputpixel(INT_MAX, INT_MAX, 6);
  tk::hhline(INT_MIN, INT_MIN, INT_MAX, 6);
  EXPECT_EQ(Screen::count(0, 0, 639, 479, 6), 10 + 10);
  EXPECT_EQ(tk::hgetpixel(700, 10), 0);
  for (int k = 0; k < 4; ++k)
    for (size_t i = 80 * 480; i < pc::kPlaneBytes; ++i) ASSERT_EQ(pc::vram_plane(k)[i], 0) << i;
}

TEST(SurfaceWindow, WindowSetUpAndCursor) {
  Screen s;
  ASSERT_EQ(s.start(), 0);
  tk::window_t w{};
  EXPECT_EQ(tk::hsetwindowpxy(&w, 20, 0, -100, 479, 1, 2, nullptr), 0);
  EXPECT_EQ(w.left, 20);
  EXPECT_EQ(w.right, 119);
  EXPECT_EQ(w.width, 100);
  EXPECT_EQ(w.charspace, 8);
  EXPECT_EQ(w.tabsize, 8);
  EXPECT_EQ(w.eputfont, &tk::_hputfont8x16);
  EXPECT_EQ(w.ENG, nullptr);

  tk::window_t copy{};
  EXPECT_EQ(tk::hsetwindowpxy(&copy, 0, 0, 9, 9, 3, 4, &tk::_defwin), 0);
  EXPECT_EQ(copy.ENG, tk::_ENGMD1_font);
  EXPECT_EQ(copy.width, 10);
  EXPECT_EQ(copy.forecolor, 3);

  tk::window_t bad = w;
  const int refused[][4] = {{-1, 0, 10, 10}, {0, -1, 10, 10}, {640, 0, 700, 10}, {0, 480, 10, 500},
                            {0, 0, 0, 10},   {0, 0, 10, 0},   {50, 0, 40, 10},   {0, 50, 10, 40}};
  tk::_errorcode = 0;
  for (auto r : refused)
    EXPECT_EQ(tk::hsetwindowpxy(&bad, r[0], r[1], r[2], r[3], 1, 1, nullptr), -1);
  EXPECT_EQ(bad.left, w.left);
  EXPECT_EQ(bad.right, w.right);
  EXPECT_EQ(tk::hgraphresult(), 0);

  tk::hgotopxy(5, 6);
  EXPECT_EQ(tk::_CW->apx, 5);
  EXPECT_EQ(tk::_CW->apy, 6);
  tk::hgotopxy(-1, 0);
  tk::hgotopxy(640, 0);
  tk::hgotopxy(0, 480);
  EXPECT_EQ(tk::_CW->apx, 5);
  EXPECT_EQ(tk::_CW->apy, 6);
}

TEST(SurfaceWindow, WindowBeyondTheScreenCannotReachPastDisplayMemory) {
  Screen s;
  ASSERT_EQ(s.start(), 0);
  tk::window_t w;
  ASSERT_EQ(tk::hsetwindowpxy(&w, 600, 400, 30000, 30000, 15, 0, nullptr), 0);
  tk::_CW = &w;
  EXPECT_EQ(tk::hsolidbarpxy(0, 0, 100, 100, 5), -21);
  EXPECT_EQ(tk::hsolidbarpxy(0, 0, 39, 79, 5), 0);
  tk::hhline(0, 1000, 100, 5);
  tk::_CW = &tk::_defwin;
  EXPECT_EQ(Screen::count(0, 0, 639, 479, 5), 40 * 80);
  for (int k = 0; k < 4; ++k)
    for (size_t i = 80 * 480; i < pc::kPlaneBytes; ++i) ASSERT_EQ(pc::vram_plane(k)[i], 0);
}

}  // namespace
