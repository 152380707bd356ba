// The bound in-process: a detection it cuts short at its first pause says 0, "not tried", which
// inkctl must never take for a ready printer; once the bound is over, the link's waits are the
// panel's again.
#include <gtest/gtest.h>

#include "ctl/deadline.h"
#include "ctl/link.h"
#include "panel/printer/detect.h"
#include "panel/printer/state.h"
#include "panel/printer/status.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "tests/support/fresh_link.h"

namespace {

using Deadline = link_test::Fresh;

TEST_F(Deadline, ADetectionCutShortIsNoSuccess) {
  pc::Machine m(pc::Settings::parse("[clock]\nmode = virtual\n[lpt1]\nendpoint = sim\n"));
  pc::CurrentMachine use(m);
  ctl::attach(1);
  {
    ctl::Bound bound(1);
    m.clock().advance(1000);
    EXPECT_EQ(panel::detect_printer(), 0);  // what the link says of it
    EXPECT_TRUE(ctl::cut_short());
  }
  {
    ctl::Bound bound(1);
    m.clock().advance(1000);
    ctl::Failure f;
    EXPECT_FALSE(ctl::detect(false, &f));
    EXPECT_EQ(f.exit, ctl::kExitNotReady);
    EXPECT_EQ(f.kind, "timeout");
    // The connection test answered: no reply is missing, the command just did not finish.
    EXPECT_EQ(f.message, "LPT1: the printer did not finish the command within 1 s");
    EXPECT_EQ(panel::STATUS, panel::kStatusComm);
  }
  EXPECT_FALSE(ctl::cut_short());
  ctl::Failure f;
  EXPECT_TRUE(ctl::detect(false, &f)) << f.message;
  EXPECT_EQ(panel::STATUS, 0);
}

}  // namespace
