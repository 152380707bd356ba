// inkctl watch: a report at the start and one for each change the panel's poll sees, until the
// count is reached or a signal ends it, always with the channel released and status 0.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>

#include "tests/ctl/ctl_fixture.h"
#include "tests/ctl/json_parse.h"

namespace {

using ctltest::Box;
using ctltest::Result;
using jsontest::Value;

constexpr int kGuardMs = 30000;

Value object_of(const std::string& line) {
  Value v;
  EXPECT_TRUE(jsontest::parse(line, &v)) << line;
  return v;
}

TEST(InkctlWatch, TheFirstReportIsTheStateAtTheStart) {
  Box box("[sim]\ncartridge = black\nink = 5\n");
  Result r = box.run({"watch", "--count", "1", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Value v = object_of(r.out);
  EXPECT_EQ(v.keys, (std::vector<std::string>{"time", "status", "status_text", "ready", "cartridge",
                                              "ink_level", "ink_black", "ink_colour"}));
  EXPECT_EQ(v["time"].number, 1767225600);  // the virtual clock's calendar starts on 2026-01-01
  EXPECT_EQ(v["status_text"].string, "Printer is Ready");
  EXPECT_EQ(v["cartridge"].string, "black");
  EXPECT_EQ(v["ink_level"].number, 5);
  Result t = box.run({"watch", "--count", "1"});
  EXPECT_NE(t.out.find("Status: Printer is Ready (0), Cartridge: black, Ink level: 5/7\n"),
            std::string::npos)
      << t.out;
}

// The daemon's printer changes while inkctl watches: each change is one report, and only a
// change is.
TEST(InkctlWatch, EachChangeOfStatusOrInkIsOneReport) {
  Box box;
  ctltest::Daemon daemon(box, "cartridge colour\nink 7 6 5 4");
  ASSERT_TRUE(daemon.ready());
  ctltest::Child w =
      box.start({"watch", "--json", "--count", "4", "--endpoint", daemon.endpoint()});
  const Value start = object_of(w.out_until("\n", kGuardMs));
  EXPECT_EQ(start["status"].number, 0);
  EXPECT_EQ(start["ink_level"].number, 4);
  daemon.ctl("paper out");
  const Value out = object_of(w.out_until("\n", kGuardMs));
  EXPECT_EQ(out["status_text"].string, "Out of paper");
  EXPECT_GE(out["time"].number, start["time"].number + 2);  // a poll every 2 seconds
  daemon.ctl("paper in");
  EXPECT_EQ(object_of(w.out_until("\n", kGuardMs))["status"].number, 0);
  daemon.ctl("ink 7 3 2 6");  // the printer says it is ready again: the ink is read anew
  const Value ink = object_of(w.out_until("\n", kGuardMs));
  EXPECT_EQ(ink["ink_level"].number, 2);
  EXPECT_EQ(ink["ink_colour"].number, 2);
  Result r = w.finish();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 4) << r.out;  // nothing after the fourth
}

TEST(InkctlWatch, ASignalEndsItWithStatusZeroAfterTheExchangeUnderWay) {
  for (int sig : {SIGINT, SIGTERM}) {
    Box box;
    ctltest::Child w = box.start({"watch"});
    ASSERT_NE(w.out_until("\n", kGuardMs), "");
    w.signal(sig);
    Result r = w.finish();
    EXPECT_EQ(r.status, 0) << sig << " " << r.err;
    const std::string trace = box.trace();
    EXPECT_GE(trace.size(), 7u);
    EXPECT_EQ(trace.substr(trace.size() - 7), "exit 0\n") << trace;
  }
}

// A printer that is not ready at the start is watched all the same, as the panel goes on after
// Ignore; the poll takes it up when it comes back.
TEST(InkctlWatch, APrinterThatComesBackIsTakenUp) {
  Box box;
  ctltest::Daemon daemon(box, "cartridge black\nink 6\nbusy on");
  ASSERT_TRUE(daemon.ready());
  ctltest::Child w =
      box.start({"watch", "--json", "--count", "2", "--endpoint", daemon.endpoint()});
  const Value start = object_of(w.out_until("\n", kGuardMs));
  EXPECT_EQ(start["status_text"].string, "Printer not Ready");
  EXPECT_TRUE(start["ink_level"].is_null());
  daemon.ctl("busy off");
  const Value back = object_of(w.out_until("\n", kGuardMs));
  EXPECT_EQ(back["status"].number, 0);
  EXPECT_EQ(back["cartridge"].string, "black");
  EXPECT_EQ(back["ink_level"].number, 6);
  Result r = w.finish();
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("busy: another program is using it. Try again later. Watching on."),
            std::string::npos)
      << r.err;
}

TEST(InkctlWatch, NoPortIsNothingToWatch) {
  Box box("[lpt1]\nendpoint = none\n");
  Result r = box.run({"watch"});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("LPT 1 was not found on your PC."), std::string::npos) << r.err;
}

}  // namespace
