#include <gtest/gtest.h>

#include "tests/toolkit/test_mouse_support.h"

namespace {

using mousetest::MouseTest;
using namespace tk;

constexpr int kLeft = 0, kRight = 1, kMiddle = 2;

// The bits of each left or right press, in order.
std::vector<uint16_t> presses(const std::vector<mouevnque_t>& events) {
  std::vector<uint16_t> out;
  for (const mouevnque_t& e : events)
    if (e.evn & (MEV_LDOWN | MEV_RDOWN)) out.push_back(e.evn);
  return out;
}

TEST_F(MouseTest, DoubleClicksAreMeasuredAgainstTheShiftedTime) {
  ASSERT_EQ(start(), 0);
  // A press right after start-up is a single click.
  for (int gap : {0, 5, 5, 9}) {
    ticks(gap);
    press(kLeft);
    release(kLeft);
    pc::interrupt_point();
  }
  std::vector<uint16_t> p = presses(drain());
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0], MEV_LDOWN);
  EXPECT_EQ(p[1], MEV_LDOWN | MEV_LDBLCLK);
  EXPECT_EQ(p[2], MEV_LDOWN);  // a third quick press starts a new pair
  EXPECT_EQ(p[3], MEV_LDOWN);  // 9 ticks: too slow
}

TEST_F(MouseTest, RightDoubleClicksLeaveLeftTimingAlone) {
  ASSERT_EQ(start(), 0);
  ticks(20);
  press(kLeft), release(kLeft);
  pc::interrupt_point();
  ticks(2);
  press(kRight), release(kRight);
  pc::interrupt_point();
  ticks(2);
  press(kRight), release(kRight);
  pc::interrupt_point();
  ticks(2);
  press(kLeft), release(kLeft);
  std::vector<mouevnque_t> events = drain();
  std::vector<uint16_t> p = presses(events);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0], MEV_LDOWN);
  EXPECT_EQ(p[1], MEV_RDOWN);
  EXPECT_EQ(p[2], MEV_RDOWN | MEV_RDBLCLK);
  EXPECT_EQ(p[3], MEV_LDOWN | MEV_LDBLCLK);
  ASSERT_EQ(events.size(), 8u);
  EXPECT_EQ(events[1].evn, MEV_LUP);
  EXPECT_GT(events[7].clock, events[0].clock);
}

TEST_F(MouseTest, OtherAndMiddleButtonFlags) {
  ASSERT_EQ(start(), 0);
  ticks(20);
  // Events take the time of the interrupt point that delivers them.
  press(kRight), press(kLeft), release(kLeft), release(kRight);
  pc::interrupt_point();
  ticks(20);
  press(kMiddle), press(kLeft), release(kLeft);
  pc::interrupt_point();
  ticks(20);
  press(kRight), release(kRight), release(kMiddle);
  std::vector<mouevnque_t> events = drain();
  std::vector<uint16_t> p = presses(events);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0], MEV_RDOWN);
  EXPECT_EQ(p[1], MEV_LDOWN | MEV_OTHERBTN);
  EXPECT_EQ(p[2], MEV_LDOWN | MEV_MIDLDOWN);
  EXPECT_EQ(p[3], MEV_RDOWN | MEV_MIDRDOWN);
  EXPECT_EQ(events[1].btnstat, 3);  // the state when the event happened
  EXPECT_EQ(events[2].btnstat, 2);
  EXPECT_EQ(events.size(), 8u);  // the middle button itself is not an event
}

TEST_F(MouseTest, MovementFilterKeepsLeftDragsByDefault) {
  ASSERT_EQ(start(), 0);
  move(100, 100);
  move(110, 105);
  EXPECT_TRUE(drain().empty());
  press(kLeft);
  move(120, 110);
  move(130, 115);
  release(kLeft);
  std::vector<mouevnque_t> e = drain();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[1].evn, MEV_MOVE | MEV_LDRAG);
  EXPECT_EQ(e[1].apx, 120);
  EXPECT_EQ(e[1].apy, 110);
  EXPECT_EQ(e[2].evn, 0x0101);
  EXPECT_EQ(e[3].evn, MEV_LUP);

  press(kRight);  // right drags are off by default
  move(140, 120);
  release(kRight);
  EXPECT_EQ(drain().size(), 2u);

  _meqstoredownrbtnmovevn = 1;
  _meqstoreuplbtnmovevn = 1;
  move(150, 125);  // no button: kept as a plain move
  press(kRight);
  move(160, 130);
  e = drain();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].evn, MEV_MOVE);
  EXPECT_EQ(e[2].evn, MEV_MOVE | MEV_RDRAG);
}

TEST_F(MouseTest, FullRingDropsNewEventsAndCountsThem) {
  ASSERT_EQ(start(), 0);
  for (int i = 0; i < 20; ++i) press(kLeft), release(kLeft);
  pc::interrupt_point();
  EXPECT_EQ(_meqoverflowcnt, 9);
  EXPECT_EQ(_meqmaxoverflowcnt, 9);
  std::vector<mouevnque_t> e = drain();
  ASSERT_EQ(e.size(), 31u);
  EXPECT_EQ(e[0].evn & 0xFF, MEV_LDOWN);
  EXPECT_EQ(e[30].evn & 0xFF, MEV_LDOWN);  // the 31st of 40 events
  press(kLeft);
  pc::interrupt_point();
  EXPECT_EQ(_meqoverflowcnt, 0);  // a stored event ends the run
  EXPECT_EQ(_meqmaxoverflowcnt, 9);
}

TEST_F(MouseTest, ClearDropsWaitingEventsAndCloseStopsTheQueue) {
  ASSERT_EQ(start(), 0);
  press(kLeft), release(kLeft);
  meq_clrallevn();  // delivers first, then drops
  EXPECT_EQ(meq_getevn(), nullptr);
  EXPECT_EQ(meq_close(), 0);
  EXPECT_EQ(m.mouse().handler(), nullptr);
  EXPECT_EQ(_mouhookevn, nullptr);
  press(kLeft);
  EXPECT_EQ(meq_getevn(), nullptr);
  EXPECT_EQ(meq_close(), -1);
}

TEST_F(MouseTest, ProgramEndClosesTheLayerAndPutsTheDriverBack) {
  ASSERT_EQ(start(), 0);
  EXPECT_NE(m.mouse().handler(), nullptr);
  try {
    pc::exit(0);
  } catch (const pc::ProgramExit& e) {
    EXPECT_EQ(e.status, 0);
  }
  EXPECT_EQ(_mouactive, 0);
  EXPECT_EQ(m.mouse().handler(), nullptr);
  EXPECT_EQ(m.mouse().event_mask(), 0);
}

class NoDriverTest : public MouseTest {
 protected:
  NoDriverTest() : MouseTest("vga", "no") {}
};

TEST_F(NoDriverTest, QueueStaysEmpty) {
  EXPECT_EQ(start(), -1);
  press(kLeft);
  EXPECT_EQ(meq_getevn(), nullptr);
  meq_clrallevn();
  EXPECT_EQ(_mouactive, 0);
  EXPECT_EQ(_meq, nullptr);  // nothing kept for a queue that cannot run
}

TEST_F(MouseTest, CursorsMustMatchTheColoursAndBeValid) {
  EXPECT_EQ(mou__findvalidcursor(&_mouarrow), &_mouarrow16);
  EXPECT_EQ(mou__findvalidcursor(&_mouarrowmono), nullptr);
  EXPECT_EQ(meq_init(&_mouarrowmono), -1);
  moucursor__t bad = _mouarrow16;
  bad.hotspotx = 12;
  EXPECT_EQ(meq_init(&bad), -1);
  bad = _mouarrow16;
  bad.bitmask = nullptr;
  EXPECT_EQ(meq_init(&bad), -1);
  moucursor__t loop = _mouarrowmono;
  loop.nextcursor = &loop;  // a looped chain ends the search instead of hanging
  EXPECT_EQ(mou__findvalidcursor(&loop), nullptr);
  EXPECT_EQ(meq_init(&_mouarrow16), 0);
}

}  // namespace
