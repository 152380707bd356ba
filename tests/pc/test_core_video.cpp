#include <gtest/gtest.h>

#include <string>

#include "pc/machine.h"
#include "pc/services.h"
#include "pc/trace.h"
#include "pc/video.h"

namespace {

std::string ini(const char* adapter) {
  return std::string("[clock]\nmode = virtual\n[video]\nadapter = ") + adapter + "\n";
}

// The adapter probe as the toolkit runs it: mode, EGA information, display combination, the
// video BIOS bytes and the Hercules status port.
int detect() {
  pc::Regs r;
  r.ax = 0x0F00;
  pc::int10(r);
  pc::Regs e;
  e.ax = 0x1200, e.bx = 0xFF10, e.cx = 0x000F;
  pc::int10(e);
  bool ega = e.cl() < 12 && e.bh() <= 1 && e.bl() <= 3;
  if (r.al() == 7 && !ega) {
    int first = pc::inportb(0x3BA) & 0x80, changes = 0;
    for (int i = 0; i < 32768; ++i) changes += (pc::inportb(0x3BA) & 0x80) != first;
    return changes > 10 ? 7 : -1;
  }
  if (!ega) return -1;
  if (e.bh() == 1) return 5;
  if (e.cl() == 0 || e.cl() == 1 || e.cl() == 6 || e.cl() == 7 || e.bl() == 0) return 4;
  pc::Regs d;
  d.ax = 0x1A00;
  pc::int10(d);
  int bl = d.bl();
  if (d.al() == 0x1A && (bl == 7 || bl == 8 || bl == 11 || bl == 12)) return 9;
  bool sig = pc::peekb(0xC000, 0x39) == 'Z' && pc::peekb(0xC000, 0x3A) == '4' &&
             pc::peekb(0xC000, 0x3B) == '4' && pc::peekb(0xC000, 0x3C) == '9';
  return sig ? 9 : 3;
}

TEST(CoreVideo, EachAdapterAnswersTheProbeAsThatCard) {
  struct Case {
    const char* adapter;
    int detected;
    int text_mode;
    uint16_t display_bits;  // equipment word bits 4-5
    bool sets_12h, sets_10h;
  } cases[] = {
      {"vga", 9, 3, 0x20, true, true},        {"ega", 3, 3, 0x20, false, true},
      {"ega64", 4, 3, 0x20, false, true},     {"egamono", 5, 7, 0x30, false, false},
      {"hercules", 7, 7, 0x30, false, false}, {"none", -1, 3, 0x20, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.adapter);
    pc::Machine m(pc::Settings::parse(ini(c.adapter)));
    pc::CurrentMachine use(m);
    EXPECT_EQ(detect(), c.detected);
    EXPECT_EQ(pc::peekw(0x40, 0x10) & 0x30, c.display_bits);
    EXPECT_EQ(pc::peekb(0x40, 0x49), c.text_mode);
    pc::Regs r;
    r.ax = 0x0012;
    pc::int10(r);
    r.ax = 0x0F00;
    pc::int10(r);
    EXPECT_EQ(r.al() == 0x12, c.sets_12h);
    r.ax = 0x0010;
    pc::int10(r);
    r.ax = 0x0F00;
    pc::int10(r);
    EXPECT_EQ(r.al() == 0x10, c.sets_10h);
  }
}

TEST(CoreVideo, ModeSetTracesClearsAndShowsTheRightMemory) {
  pc::Machine m(pc::Settings::parse(ini("vga")));
  pc::CurrentMachine use(m);
  m.trace().keep_in_memory(true);
  pc::vram_plane(2)[100] = 0xAA;
  pc::Regs r;
  r.ax = 0x0092;  // bit 7: keep display memory
  pc::int10(r);
  EXPECT_EQ(pc::vram_plane(2)[100], 0xAA);
  r.ax = 0x0012;
  pc::int10(r);
  EXPECT_EQ(pc::vram_plane(2)[100], 0);
  pc::Video::View v = m.video().view();
  EXPECT_EQ(v.kind, pc::Video::View::planar);
  EXPECT_EQ(v.width, 640);
  EXPECT_EQ(v.height, 480);
  r.ax = 0x0F00;
  pc::int10(r);
  EXPECT_EQ(r.ah(), 80);
  // Mode 10h has two pages; the second starts at A800h.
  r.ax = 0x0010;
  pc::int10(r);
  r.ax = 0x0501;
  pc::int10(r);
  EXPECT_EQ(m.video().view().offset, 0x8000u);
  EXPECT_EQ(pc::peekb(0x40, 0x62), 1);
  r.ax = 0x0507;  // no such page: ignored
  pc::int10(r);
  EXPECT_EQ(pc::peekb(0x40, 0x62), 1);
  r.ax = 0x0003;
  pc::int10(r);
  EXPECT_EQ(m.video().view().kind, pc::Video::View::text);
  EXPECT_EQ(m.trace().kept(), "0 mode 12\n0 mode 12\n0 mode 10\n0 mode 3\n");
}

TEST(CoreVideo, HerculesGraphicsNeedsTheConfigSwitchAndEndsWithTheTextModeSet) {
  pc::Machine m(pc::Settings::parse(ini("hercules")));
  pc::CurrentMachine use(m);
  static const uint8_t crtc[14] = {0x31, 0x28, 0x29, 0x08, 0x68, 0x02, 0x64,
                                   0x65, 0x02, 0x03, 0x02, 0x01, 0x00, 0x00};
  auto program = [&](uint8_t config, uint8_t page_bit) {
    pc::outportb(0x3BF, config);
    pc::outportb(0x3B8, uint8_t(0x02 | page_bit));
    for (int i = 0; i < 14; ++i) pc::outportb(0x3B4, uint8_t(i)), pc::outportb(0x3B5, crtc[i]);
    pc::outportb(0x3B8, uint8_t(0x0A | page_bit));
  };
  program(0, 0);  // graphics locked out by the configuration switch
  EXPECT_EQ(m.video().view().kind, pc::Video::View::text);
  program(3, 0x80);
  pc::Video::View v = m.video().view();
  EXPECT_EQ(v.kind, pc::Video::View::mono);
  EXPECT_EQ(v.width, 640);
  EXPECT_EQ(v.height, 400);
  EXPECT_EQ(v.offset, 0x8000u);
  EXPECT_EQ(pc::vram_mono(), m.memory() + 0xB0000);
  pc::Regs r;
  r.ax = 0x0007;
  pc::int10(r);
  EXPECT_EQ(m.video().view().kind, pc::Video::View::text);
}

}  // namespace
