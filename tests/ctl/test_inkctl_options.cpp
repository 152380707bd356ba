// Every option has a short form beside its long one, as getopt_long has them: -p2, -p 2,
// --port 2 and --port=2 are one option, and short options may be bundled.
#include <gtest/gtest.h>

#include "tests/ctl/ctl_fixture.h"

namespace {

using ctltest::Box;
using ctltest::Result;

TEST(InkctlOptions, TheShortFormsAreTheLongOnes) {
  struct Case {
    std::vector<std::string> longer, shorter;
  } cases[] = {
      {{"ink", "--port", "2", "--json"}, {"-jp2", "ink"}},
      {{"ink", "--port=LPT2"}, {"ink", "-p", "lpt2"}},
      {{"--endpoint", "sim", "status", "--port", "3"}, {"status", "-p3", "-e", "sim"}},
      {{"status", "--timeout", "7", "--json"}, {"-t7", "-j", "status"}},
      {{"watch", "--count", "1", "--interval", "5"}, {"watch", "-n1", "-i", "5"}},
      {{"check", "--warn", "7", "--crit", "3"}, {"check", "-w7", "-c3"}},
      {{"set", "--json", "lines", "--", "72"}, {"set", "-j", "lines", "72"}},
  };
  for (const Case& c : cases) {
    // Each run meets the printer as it was: its settings are not kept from one to the next.
    Box box("[lpt2]\nendpoint = sim\n[sim]\nstate = none\n");
    Result a = box.run(c.longer), b = box.run(c.shorter);
    EXPECT_EQ(a.status, b.status) << c.longer[0] << " " << a.err;
    EXPECT_NE(a.out, "") << c.longer[0];
    EXPECT_EQ(a.out, b.out) << c.longer[0];
    EXPECT_EQ(a.err, b.err) << c.longer[0];
    EXPECT_EQ(a.trace, b.trace) << c.longer[0];
  }
}

}  // namespace
