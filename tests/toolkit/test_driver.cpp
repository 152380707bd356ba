// The slot table, its fatal connectors, adapter detection and the Hercules family.
#include "pc/video.h"
#include "test_surface_fixture.h"

using displaytest::Screen;

namespace {

TEST(DriverSlots, EmptySlotsEndTheProgramWithTheirMessage) {
  struct {
    const char* what;
    std::function<void()> setup;
    const char* message;
  } cases[] = {
      {"nothing linked or selected", [] {}, "\r\nFatal error: Switch not selected!\r\n"},
      {"linked, not selected",
       [] {
         tk::linkhan(tk::_stdhan_HGCEGA_all_link);
         tk::inithan(tk::initstdhan, 0, nullptr, tk::_ENGMD1_font);
       },
       "\r\nFatal error: Switch not selected!\r\n"},
      {"mode 4 selects device 3",
       [] {
         tk::linkhan(tk::_stdhan_HGCEGA_all_link);
         tk::inithan(tk::initstdhan, 4, nullptr, tk::_ENGMD1_font);
         tk::selecthan(tk::_all_select, tk::_autoselect(tk::_hanmode));
       },
       "\r\nFatal error: VGA device not linked!\r\n"},
      {"EGA family only, Hercules selected",
       [] {
         tk::linkhan(tk::_stdhan_EGA_all_link);
         tk::inithan(tk::initstdhan, 0, nullptr, tk::_ENGMD1_font);
         tk::selecthan(tk::_all_select, tk::HGC);
       },
       "\r\nFatal error: HGC device not linked!\r\n"},
      {"nothing linked, EGA selected",
       [] {
         tk::inithan(tk::initstdhan, 0, nullptr, tk::_ENGMD1_font);
         tk::selecthan(tk::_all_select, tk::EGA);
       },
       "\r\nFatal error: EGA device not linked!\r\n"},
      {"super-VGA selected",
       [] {
         tk::linkhan(tk::_stdhan_HGCEGA_all_link);
         tk::inithan(tk::initstdhan, 0, nullptr, tk::_ENGMD1_font);
         tk::selecthan(tk::_all_select, tk::HIC);
       },
       "\r\nFatal error: SVGA device not linked!\r\n"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Screen s;
    c.setup();
    EXPECT_EQ(Screen::exit_status([] { tk::hputpixel(1, 1, 1); }), 1);
    EXPECT_EQ(s.stderr_text(), c.message);
    EXPECT_EQ(tk::_isgraphmode, 0);  // the text mode is back
    EXPECT_EQ(s.m.video().bios_mode(), 3);
  }
}

TEST(DriverSlots, SelectCopiesOnlyKnownDevicesAndOnlyWhatIsLinkedThen) {
  Screen s;
  tk::inithan(tk::initstdhan, 0, nullptr, tk::_ENGMD1_font);
  tk::selecthan(tk::_all_select, tk::EGA);  // EGA slots still "not linked"
  tk::linkhan(tk::_stdhan_HGCEGA_all_link);
  EXPECT_EQ(Screen::exit_status([] { tk::hhline(0, 0, 5, 1); }), 1);
  EXPECT_EQ(s.stderr_text(), "\r\nFatal error: EGA device not linked!\r\n");

  tk::reset_display();
  s.start();
  tk::SELECT_all(5);
  tk::SELECT_all(0);
  tk::SELECT_all(-1);
  EXPECT_EQ(tk::_hhline, tk::EGA_hhline);
  EXPECT_EQ(tk::_hputsprite, tk::EGA_hputsprite);
  tk::SELECT_hhline(tk::HGC);
  EXPECT_EQ(tk::_hhline, tk::HGC_hhline);
  EXPECT_EQ(tk::_hvline, tk::EGA_hvline);
}

TEST(DriverSlots, AutoselectTable) {
  const int expect[41] = {0, 1, 2, 2, 3, 2, 1, 0, 0, 0, 0, 3, 2, 3, 2, 3, 5, 3, 5, 3, 0,
                          4, 4, 4, 4, 4, 4, 4, 4, 4, 0, 6, 6, 6, 6, 6, 6, 6, 6, 6, 0};
  for (int m = 0; m <= 40; ++m) EXPECT_EQ(tk::_autoselect(m), expect[m]) << m;
  EXPECT_EQ(tk::_autoselect(-3), 0);
  EXPECT_EQ(tk::_autoselect(41), 0);
}

// The drivers keep the display memory between calls; a page, a segment or a machine of its own
// must still be drawn into.
TEST(DriverSlots, DrawingFollowsTheCurrentDisplayMemory) {
  for (int round = 0; round < 2; ++round) {
    Screen s("ega");
    tk::_page = 1;
    ASSERT_EQ(s.start(2), 0);
    ASSERT_EQ(tk::_dispseg, 0xA800);
    tk::_hputpixel(0, 0, 15);
    tk::_dispseg = 0xA000;
    tk::_hputpixel(1, 0, 15);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(pc::vram_plane(k)[0x8000], 0x80) << round;
      EXPECT_EQ(pc::vram_plane(k)[0], 0x40) << round;
    }
  }
  // Another machine made current for a while, then ended: drawing goes back to this one's.
  Screen a;
  ASSERT_EQ(a.start(), 0);
  {
    pc::Machine b(displaytest::settings("vga"));
    pc::CurrentMachine use(b);
    tk::_hputpixel(0, 0, 15);
    EXPECT_EQ(pc::vram_plane(0)[0], 0x80);
  }
  tk::_hputpixel(1, 0, 15);
  EXPECT_EQ(pc::vram_plane(0)[0], 0x40);
}

TEST(DriverDetect, EachAdapterAnswersAsItsCard) {
  const std::pair<const char*, int> cases[] = {{"vga", 9},     {"ega", 3},      {"ega64", 4},
                                               {"egamono", 5}, {"hercules", 7}, {"none", -1}};
  for (auto [adapter, result] : cases) {
    Screen s(adapter);
    EXPECT_EQ(tk::_detectgraph(), result) << adapter;
    EXPECT_EQ(tk::_detecthgc(), result == 7 ? 1 : 0) << adapter;
  }
}

TEST(DriverHercules, DrawsIntoTheInterleavedBanks) {
  Screen s("hercules");
  ASSERT_EQ(s.start(), 0);
  EXPECT_EQ(tk::_hanmode, 1);
  EXPECT_EQ(tk::_dispseg, 0xB000);
  EXPECT_EQ(s.m.video().view().kind, pc::Video::View::mono);
  EXPECT_EQ(tk::hsolidbarpxy(0, 0, 639, 399, 0), 0);
  EXPECT_EQ(tk::hsolidbarpxy(0, 0, 639, 400, 1), -21);

  EXPECT_EQ(tk::hsolidbarpxy(3, 1, 12, 6, 9), 0);  // any colour but 0 lights
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(Screen::mono(x, y), (x >= 3 && x <= 12 && y >= 1 && y <= 6) ? 1 : 0)
          << x << "," << y;
  EXPECT_EQ(tk::hgetpixel(3, 1), 1);
  EXPECT_EQ(tk::hgetpixel(2, 1), 0);
  tk::hputpixel(5, 3, 0);
  EXPECT_EQ(Screen::mono(5, 3), 0);

  // Glyphs are lit on dark whatever the colours; the transparent form only adds light.
  tk::_CW->forecolor = 0;
  tk::_CW->backcolor = 7;
  tk::hputspxy(16, 16, "H");
  const uint8_t* h = tk::_ENGMD1_font + 16 * 'H';
  for (int r = 0; r < 16; ++r)
    for (int i = 0; i < 8; ++i) ASSERT_EQ(Screen::mono(16 + i, 16 + r), (h[r] >> (7 - i)) & 1);

  // Image round trip across banks and a scroll over the interleave.
  tk::hsolidbarpxy(100, 100, 120, 140, 1);
  std::vector<uint8_t> img(size_t(tk::himagesize(99, 99, 121, 141)));
  EXPECT_EQ(img.size(), 43u * ((23 + 14) / 8) + 8);
  ASSERT_EQ(tk::hgetimage(99, 99, 121, 141, img.data()), 0);
  ASSERT_EQ(tk::hputimage(301, 200, img.data()), 0);
  for (int y = 0; y < 43; ++y)
    for (int x = 0; x < 23; ++x)
      ASSERT_EQ(Screen::mono(301 + x, 200 + y), Screen::mono(99 + x, 99 + y));
  // Lit rows 201-241 at x 302; scrolling rows 199-250 up by 5 moves 204-241 to 199-236.
  tk::_CW->backcolor = 0;
  tk::hputpixel(331, 220, 1);
  ASSERT_EQ(tk::hscrollpxy(300, 199, 330, 250, 5), 0);
  EXPECT_EQ(Screen::mono(302, 198), 0);
  EXPECT_EQ(Screen::mono(302, 199), 1);
  EXPECT_EQ(Screen::mono(302, 236), 1);
  EXPECT_EQ(Screen::mono(302, 237), 0);
  EXPECT_EQ(Screen::mono(302, 250), 0);
  EXPECT_EQ(Screen::mono(331, 220), 1);
}

TEST(DriverHercules, ModeSetFillsThePage) {
  Screen s("hercules");
  tk::_pxwidth = 640;
  tk::_sethgcgraphmode(1, 0xAA);
  EXPECT_EQ(pc::vram_mono()[0x8000], 0xAA);
  EXPECT_EQ(pc::vram_mono()[0xFFFF], 0xAA);
  EXPECT_EQ(pc::vram_mono()[0x7FFF], 0x00);
  EXPECT_EQ(s.m.video().view().offset, 0x8000u);
  tk::_sethgcgraphmode(2, 0x55);  // no such page
  EXPECT_EQ(pc::vram_mono()[0], 0x00);
}

TEST(DriverHelpers, FarMemoryCopyAndOr) {
  uint8_t a[4] = {0x01, 0x10, 0x00, 0xF0}, b[4] = {0x80, 0x01, 0x00, 0x0F};
  tk::farmemadd(a, b, 4);
  EXPECT_EQ(a[0], 0x81);
  EXPECT_EQ(a[3], 0xFF);
  tk::farmemcpy(a, b, 2);
  EXPECT_EQ(a[0], 0x80);
  EXPECT_EQ(a[1], 0x01);
  EXPECT_EQ(a[2], 0x00);
}

}  // namespace
