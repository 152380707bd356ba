// Saved screen regions: round trip, slot bookkeeping, bad slot numbers, running out of memory.
#include <gtest/gtest.h>

#include "panel/panel.h"
#include "panel/regions.h"
#include "panel/reset.h"
#include "pc/runtime.h"
#include "tests/support/golden.h"
#include "toolkit/display/image.h"
#include "toolkit/display/surface.h"

namespace {

using golden::pixel;

class Regions : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_.graphics();
    panel::reset_panel();
    for (int x = 100; x <= 180; ++x) tk::hvline(x, 100, 41, x % 16);  // stripes
  }
  void TearDown() override { panel::reset_panel(); }

  static bool stripes_at(int x0, int y0) {
    for (int y = 0; y <= 40; ++y)
      for (int x = 0; x <= 80; ++x)
        if (pixel(x0 + x, y0 + y) != (100 + x) % 16) return false;
    return true;
  }

  golden::Screen screen_;
};

TEST_F(Regions, PutBackRestoresWhatGetSavedAndEmptiesTheSlot) {
  panel::Getimage(100, 100, 180, 140, 1);
  EXPECT_TRUE(panel::slot_full(1));
  EXPECT_EQ(panel::bufsize, tk::himagesize(100, 100, 180, 140));
  tk::hsolidbarpxy(90, 90, 200, 150, 5);
  panel::Putimage(100, 100, 1);
  EXPECT_TRUE(stripes_at(100, 100));
  EXPECT_EQ(pixel(99, 120), 5);
  EXPECT_EQ(pixel(181, 120), 5);
  EXPECT_FALSE(panel::slot_full(1));

  // An emptied slot puts nothing back.
  tk::hsolidbarpxy(90, 90, 200, 150, 5);
  panel::Putimage(100, 100, 1);
  EXPECT_EQ(pixel(120, 120), 5);
}

TEST_F(Regions, SlotsAreIndependentAndPutWhereAsked) {
  panel::Getimage(100, 100, 180, 140, 0);
  panel::Getimage(100, 100, 110, 110, 4);
  tk::hsolidbarpxy(100, 100, 180, 140, 0);
  panel::Putimage(300, 300, 0);
  EXPECT_TRUE(stripes_at(300, 300));
  EXPECT_TRUE(panel::slot_full(4));
  panel::release_image(4);  // discarded, not drawn
  EXPECT_FALSE(panel::slot_full(4));
  EXPECT_EQ(pixel(105, 105), 0);
}

TEST_F(Regions, SlotNumbersOutsideZeroToFourDoNothing) {
  for (int num : {-1, 5, 99}) {
    panel::Getimage(100, 100, 180, 140, num);
    EXPECT_EQ(panel::bufsize, 0) << num;
    tk::hsolidbarpxy(100, 100, 180, 140, 5);
    panel::Putimage(100, 100, num);
    EXPECT_EQ(pixel(120, 120), 5) << num;
  }
  for (int k = 0; k < panel::kSlots; ++k) EXPECT_FALSE(panel::slot_full(k));
}

TEST_F(Regions, ExitReleasesEverySlot) {
  for (int k = 0; k < panel::kSlots; ++k) panel::Getimage(0, 0, 20, 20, k);
  EXPECT_THROW(panel::exit_program(), pc::ProgramExit);
  for (int k = 0; k < panel::kSlots; ++k) EXPECT_FALSE(panel::slot_full(k));
}

TEST_F(Regions, NoMemoryOrARefusedRectangleEndsTheProgramInTextMode) {
  struct Case {
    uint64_t heap;
    int x2;
  };
  for (Case c : {Case{100, 639}, Case{1u << 30, 700}}) {
    golden::Screen fresh;
    fresh.graphics();
    fresh.machine().runtime().set_heap_limit(c.heap);
    try {
      panel::Getimage(0, 0, c.x2, 479, 2);
      ADD_FAILURE() << "Getimage returned";
    } catch (const pc::ProgramExit& e) {
      EXPECT_EQ(e.status, 1);
    }
    EXPECT_EQ(fresh.machine().runtime().stderr_text(), "Out of memory!");
    EXPECT_EQ(tk::_isgraphmode, 0);
    EXPECT_FALSE(panel::slot_full(2));
  }
}

}  // namespace
