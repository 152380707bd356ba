// The window's frame pacing on made-up clock readings.
#include <gtest/gtest.h>

#include "pc/frontend/frame_pacer.h"

namespace {

TEST(FramePacer, ChangeAfterAQuietSpellShowsAtOnce) {
  pc::FramePacer p(15);
  EXPECT_FALSE(p.due(3));
  EXPECT_EQ(p.wait(3, 25), 25u);  // nothing to show: the whole wait
  p.changed();
  EXPECT_TRUE(p.due(3));  // the first frame has nothing to wait for
  EXPECT_EQ(p.wait(3, 25), 0u);
  p.shown(3);
  // Looking without showing does not hold the next frame back: only a frame shown does.
  for (uint32_t t = 4; t < 100; t += 5) EXPECT_FALSE(p.due(t));
  p.changed();
  EXPECT_TRUE(p.due(100));
}

TEST(FramePacer, ChangesInAFrameWaitOnlyForItsRest) {
  pc::FramePacer p(15);
  p.changed();
  p.shown(1000);
  p.changed();
  EXPECT_FALSE(p.due(1004));
  EXPECT_EQ(p.wait(1004, 25), 11u);  // the idle wait ends when the frame may be shown
  EXPECT_EQ(p.wait(1004, 5), 5u);
  EXPECT_TRUE(p.due(1015));
  EXPECT_EQ(p.wait(1015, 25), 0u);
  // Across the clock's wrap.
  p.shown(0xFFFFFFF8u);
  p.changed();
  EXPECT_EQ(p.wait(2, 25), 5u);
  EXPECT_TRUE(p.due(7));
}

}  // namespace
