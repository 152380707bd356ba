// The detection after a port change: the same steps as the start-up in the port change's
// order, every one run after a connection, the last failure giving the status code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/printer/detect.h"
#include "panel/printer/state.h"
#include "tests/panel/test_status_fixture.h"

namespace {

using namespace panel;
using printer_test::count;

const char kSelect[] = " bidi1 write a5 00 06 50 03 03 01 0f 0f\n";
const char kOptions[] = " bidi1 write a5 00 04 50 e0 e7 ee\n";
const char kCartridge[] = " bidi1 write a5 00 03 50 04 0a\n";
const char kInk[] = " bidi1 write a5 00 04 50 04 0c 00\n";

using NewPort = printer_test::Link;

TEST_F(NewPort, EveryStepRunsAndTheLastFailureIsTheCode) {
  struct Case {
    const char* what;
    std::vector<std::string> words;
    int code;
    int selects, options, cartridges, inks;
  } cases[] = {
      {"a ready printer", {}, 0, 1, 1, 1, 1},
      {"another printer", {"id MFG:Other;"}, 15, 1, 1, 1, 1},
      {"no replies after the ID", {"id MFG:Other;", "reply none"}, 14, 3, 3, 50, 3},
      {"busy", {"busy on"}, 1, 0, 0, 0, 0},
      {"no connection", {"port-error on"}, 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    for (const std::string& w : c.words) sim(w);
    SELECT_DSA = ID_KNOWN = OPT_KNOWN = CARTDETECT = INKDETECT = 0;  // as a port change leaves them
    const size_t at = mark();
    EXPECT_EQ(detect_new_port(), c.code) << c.what;
    const std::string t = since(at);
    EXPECT_EQ(count(t, kSelect), c.selects) << c.what;
    EXPECT_EQ(count(t, kOptions), c.options) << c.what;
    EXPECT_EQ(count(t, kCartridge), c.cartridges) << c.what;
    EXPECT_EQ(count(t, kInk), c.inks) << c.what;
    for (const char* w : {"id default", "reply normal", "busy off", "port-error off"}) sim(w);
  }
}

TEST_F(NewPort, TheCartridgeIsAskedUpToFiftyTimesASecondApart) {
  sim("id Orvenna Color Tessavolen 2740 Orvenna Color Tessavolen 2740");
  sim("reply short");  // half a cartridge reply is none
  const size_t at = mark();
  const uint64_t t0 = now();
  EXPECT_EQ(detect_new_port(), 14);
  EXPECT_EQ(count(since(at), kCartridge), 50);
  EXPECT_GE(now() - t0, 50u * 1000 + 200);
  EXPECT_EQ(CARTDETECT, 0);
  EXPECT_EQ(ID_KNOWN, 1);
}

}  // namespace
