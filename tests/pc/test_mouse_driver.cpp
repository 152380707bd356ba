#include <gtest/gtest.h>

#include <vector>

#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/services.h"

namespace {

struct Call {
  uint16_t ax, bx, cx, dx;
};
std::vector<Call> g_calls;
void record(const pc::Regs& r) {
  g_calls.push_back({r.ax, r.bx, r.cx, r.dx});
}

pc::Settings settings(const char* extra = "") {
  std::string text =
      std::string("[clock]\nmode = virtual\n[display]\nfrontend = headless\n") + extra;
  return pc::Settings::parse(text);
}

void set_graphics(uint8_t mode) {
  pc::Regs r;
  r.ax = mode;
  pc::int10(r);
}

pc::Regs call(uint16_t ax, uint16_t cx = 0, uint16_t dx = 0) {
  pc::Regs r;
  r.ax = ax, r.cx = cx, r.dx = dx;
  pc::int33(r);
  return r;
}

void install(uint16_t mask) {
  pc::Regs r;
  r.ax = 0x14, r.cx = mask;
  pc::MouseHandler h = record;
  pc::int33(r, &h);
}

class MouseDriverTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
};

TEST_F(MouseDriverTest, ResetVersionAndNoDriver) {
  {
    pc::Machine m(settings());
    pc::CurrentMachine use(m);
    EXPECT_TRUE(pc::mouse_vector_present());
    pc::Regs r = call(0x00);
    EXPECT_EQ(r.ax, 0xFFFF);
    EXPECT_EQ(r.bx, 3);
    EXPECT_EQ(call(0x21).ax, 0xFFFF);
    r = call(0x24);
    EXPECT_NE(r.bx, 0);
  }
  {
    pc::Machine m(settings("[mouse]\ndriver = no\n"));
    pc::CurrentMachine use(m);
    EXPECT_FALSE(pc::mouse_vector_present());
    EXPECT_EQ(call(0x00).ax, 0);
    EXPECT_EQ(call(0x21).ax, 0x21);
    m.mouse().host_button(0, true);
    EXPECT_EQ(m.mouse().pending(), 0u);
  }
}

TEST_F(MouseDriverTest, PositionIsClampedToRangesAndMickeysAreKept) {
  pc::Machine m(settings());
  pc::CurrentMachine use(m);
  set_graphics(0x12);
  call(0x00);
  EXPECT_EQ(m.mouse().x(), 320);
  EXPECT_EQ(m.mouse().y(), 240);
  call(0x07, 600, 100);  // given the wrong way round: the driver orders them
  call(0x08, 50, 400);
  EXPECT_EQ(m.mouse().min_x(), 100);
  EXPECT_EQ(m.mouse().max_x(), 600);
  call(0x04, 10, 1000);
  EXPECT_EQ(m.mouse().x(), 100);
  EXPECT_EQ(m.mouse().y(), 400);
  call(0x0F, 8, 11);
  EXPECT_EQ(m.mouse().mickeys_x(), 8);
  EXPECT_EQ(m.mouse().mickeys_y(), 11);
  call(0x00);  // a reset puts the ranges back to the screen
  EXPECT_EQ(m.mouse().max_y(), 479);
}

TEST_F(MouseDriverTest, HandlerExchangeReturnsThePreviousOne) {
  pc::Machine m(settings());
  pc::CurrentMachine use(m);
  call(0x00);
  install(0x1F);
  pc::Regs r;
  r.ax = 0x14, r.cx = 0;
  pc::MouseHandler h = nullptr;
  pc::int33(r, &h);
  EXPECT_EQ(r.cx, 0x1F);
  EXPECT_EQ(h, &record);
  EXPECT_EQ(m.mouse().handler(), nullptr);
}

TEST_F(MouseDriverTest, HostPixelsMapOntoRangesSoFactorsGiveThemBack) {
  struct Case {
    int range_x, range_y, factor;
  };
  for (Case c : {Case{639, 479, 1}, Case{639 * 8, 479 * 8, 8}}) {
    pc::Machine m(settings());
    pc::CurrentMachine use(m);
    set_graphics(0x12);
    call(0x00);
    call(0x07, 0, uint16_t(c.range_x));
    call(0x08, 0, uint16_t(c.range_y));
    for (int px : {0, 1, 17, 312, 638, 639}) {
      m.mouse().host_motion(px, px % 480);
      EXPECT_EQ(m.mouse().x() / c.factor, px) << c.factor;
      EXPECT_EQ(m.mouse().y() / c.factor, px % 480) << c.factor;
    }
    m.mouse().host_motion(5000, -20);  // outside the window: held at the edges
    EXPECT_EQ(m.mouse().x(), c.range_x);
    EXPECT_EQ(m.mouse().y(), 0);
  }
}

TEST_F(MouseDriverTest, DeliversQueuedEventsThatMeetTheMask) {
  pc::Machine m(settings());
  pc::CurrentMachine use(m);
  set_graphics(0x12);
  call(0x00);
  install(0x0A);  // left and right presses only
  pc::MouseDriver& d = m.mouse();
  d.host_motion(100, 50);
  d.host_button(0, true);
  d.host_motion(110, 55);
  d.host_motion(120, 60);
  d.host_button(1, true);
  d.host_button(1, true);  // no change, no event
  d.host_button(0, false);
  d.host_button(2, true);
  EXPECT_TRUE(g_calls.empty());  // nothing before an interrupt point
  pc::interrupt_point();
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0].ax, 0x02);
  EXPECT_EQ(g_calls[0].bx, 1);
  EXPECT_EQ(g_calls[0].cx, 100);
  EXPECT_EQ(g_calls[0].dx, 50);
  EXPECT_EQ(g_calls[1].ax, 0x08);
  EXPECT_EQ(g_calls[1].bx, 3);
  EXPECT_EQ(g_calls[1].cx, 120);
  EXPECT_EQ(d.pending(), 0u);
}

TEST_F(MouseDriverTest, MotionsBetweenInterruptsAddUpToOneEvent) {
  pc::Machine m(settings());
  pc::CurrentMachine use(m);
  set_graphics(0x12);
  call(0x00);
  install(0x1F);
  for (int i = 0; i < 1000; ++i) m.mouse().host_motion(i % 640, 7);
  m.mouse().host_button(0, true);
  m.mouse().host_motion(3, 4);
  EXPECT_EQ(m.mouse().pending(), 3u);
  m.mouse().deliver();
  ASSERT_EQ(g_calls.size(), 3u);
  EXPECT_EQ(g_calls[0].ax, 0x01);
  EXPECT_EQ(g_calls[0].cx, 999 % 640);
  EXPECT_EQ(g_calls[2].cx, 3);
  EXPECT_EQ(g_calls[2].bx, 1);
}

}  // namespace
