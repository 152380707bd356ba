#include <gtest/gtest.h>

#include <string>

#include "pc/frontend/scanout.h"
#include "pc/machine.h"
#include "pc/services.h"

namespace {

void set_mode(uint8_t mode) {
  pc::Regs r;
  r.ax = mode;
  pc::int10(r);
}

// Colour c at pixel (x, y) of a 16-colour mode with 80 bytes a line, from byte offset base.
void put(int x, int y, int c, uint32_t base = 0) {
  uint32_t a = base + uint32_t(y) * 80 + uint32_t(x) / 8;
  uint8_t bit = uint8_t(0x80 >> (x % 8));
  for (int k = 0; k < 4; ++k) {
    uint8_t* p = pc::vram_plane(k);
    p[a] = (c >> k & 1) ? uint8_t(p[a] | bit) : uint8_t(p[a] & ~bit);
  }
}

TEST(FrontendScanout, PlanarModesShowThe16Colours) {
  pc::Machine m(pc::Settings::parse("[clock]\nmode = virtual\n"));
  pc::CurrentMachine use(m);
  pc::Frame f;
  scanout(m, f);
  EXPECT_EQ(f.width, 0);  // text mode
  set_mode(0x12);
  for (int c = 0; c < 16; ++c) put(c * 9 + 3, 7 + c, c);  // odd bit positions, several bytes
  put(639, 479, 14);
  scanout(m, f);
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 480);
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(f.pixels[size_t(7 + c) * 640 + size_t(c * 9 + 3)], pc::kPalette16[c]) << c;
    EXPECT_EQ(f.pixels[size_t(7 + c) * 640 + size_t(c * 9 + 4)], 0u) << c;
  }
  EXPECT_EQ(f.pixels.back(), 0xFFFF55u);
  EXPECT_EQ(pc::kPalette16[6], 0xAA5500u);  // brown, not dark yellow
  // EGA mode 10h, second page.
  set_mode(0x10);
  pc::Regs r;
  r.ax = 0x0501;
  pc::int10(r);
  put(5, 349, 4, 0x8000);
  scanout(m, f);
  ASSERT_EQ(f.height, 350);
  EXPECT_EQ(f.pixels[349 * 640 + 5], 0xAA0000u);
}

TEST(FrontendScanout, HerculesAndMode13h) {
  pc::Machine m(pc::Settings::parse("[clock]\nmode = virtual\n[video]\nadapter = hercules\n"));
  pc::CurrentMachine use(m);
  static const uint8_t crtc[14] = {0x31, 0x28, 0x29, 0x08, 0x68, 0x02, 0x64,
                                   0x65, 0x02, 0x03, 0x02, 0x01, 0x00, 0x00};
  pc::outportb(0x3BF, 3);
  for (int i = 0; i < 14; ++i) pc::outportb(0x3B4, uint8_t(i)), pc::outportb(0x3B5, crtc[i]);
  pc::outportb(0x3B8, 0x0A);
  // Line y lives in bank y % 4, row y / 4.
  pc::vram_mono()[(399 % 4) * 0x2000 + (399 / 4) * 80 + 79] = 0x01;
  pc::vram_mono()[(5 % 4) * 0x2000 + (5 / 4) * 80] = 0x80;
  pc::Frame f;
  scanout(m, f);
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 400);
  EXPECT_EQ(f.pixels[399 * 640 + 639], 0xFFFFFFu);
  EXPECT_EQ(f.pixels[399 * 640 + 638], 0u);
  EXPECT_EQ(f.pixels[5 * 640], 0xFFFFFFu);
  EXPECT_EQ(f.pixels[4 * 640], 0u);

  pc::Machine v(pc::Settings::parse("[clock]\nmode = virtual\n"));
  pc::CurrentMachine use2(v);
  set_mode(0x13);
  pc::vram_linear()[199 * 320 + 1] = 4;
  pc::vram_linear()[0] = 31;
  scanout(v, f);
  ASSERT_EQ(f.width, 320);
  ASSERT_EQ(f.height, 200);
  EXPECT_EQ(f.pixels[199 * 320 + 1], 0xAA0000u);
  EXPECT_EQ(f.pixels[0], 0xFFFFFFu);  // the top of the grey ramp
}

// The palette indexes a browser gets show, through their palette, what the window shows: pixel
// for pixel, in every kind of mode, over display memory full of noise.
TEST(FrontendScanout, IndexesThroughTheirPaletteAreTheSamePicture) {
  const struct {
    const char* adapter;
    uint8_t mode;  // 0: Hercules graphics
    int width, height;
    size_t colours;
  } cases[] = {{"vga", 0x12, 640, 480, 16},
               {"ega", 0x10, 640, 350, 16},
               {"vga", 0x13, 320, 200, 256},
               {"hercules", 0, 640, 400, 16}};
  for (const auto& c : cases) {
    pc::Machine m(pc::Settings::parse(std::string("[clock]\nmode = virtual\n[video]\nadapter = ") +
                                      c.adapter + "\n"));
    pc::CurrentMachine use(m);
    if (c.mode) {
      set_mode(c.mode);
    } else {
      static const uint8_t crtc[14] = {0x31, 0x28, 0x29, 0x08, 0x68, 0x02, 0x64,
                                       0x65, 0x02, 0x03, 0x02, 0x01, 0x00, 0x00};
      pc::outportb(0x3BF, 3);
      for (int i = 0; i < 14; ++i) pc::outportb(0x3B4, uint8_t(i)), pc::outportb(0x3B5, crtc[i]);
      pc::outportb(0x3B8, 0x0A);
    }
    uint32_t noise = 2740;
    auto next = [&] { return uint8_t((noise = noise * 1103515245 + 12345) >> 16); };
    for (int k = 0; k < 4; ++k)
      for (uint32_t i = 0; i < 0x10000; ++i) pc::vram_plane(k)[i] = next();
    for (uint32_t i = 0; i < 0x8000; ++i) pc::vram_mono()[i] = next();
    for (uint32_t i = 0; i < 64000; ++i) pc::vram_linear()[i] = next();
    pc::Frame rgb;
    pc::IndexFrame idx;
    scanout(m, rgb);
    scanout_indexes(m, idx);
    ASSERT_EQ(idx.width, c.width) << c.adapter;
    ASSERT_EQ(idx.height, c.height) << c.adapter;
    ASSERT_EQ(idx.palette.size(), c.colours) << c.adapter;
    ASSERT_EQ(idx.pixels.size(), rgb.pixels.size());
    size_t wrong = 0;
    for (size_t i = 0; i < rgb.pixels.size(); ++i)
      wrong += idx.pixels[i] >= idx.palette.size() || idx.palette[idx.pixels[i]] != rgb.pixels[i];
    EXPECT_EQ(wrong, 0u) << c.adapter << " mode " << int(c.mode);
  }
  pc::Machine text(pc::Settings::parse("[clock]\nmode = virtual\n"));
  pc::CurrentMachine use(text);
  pc::IndexFrame idx;
  scanout_indexes(text, idx);
  EXPECT_EQ(idx.width, 0);
  EXPECT_TRUE(idx.pixels.empty());
}

}  // namespace
