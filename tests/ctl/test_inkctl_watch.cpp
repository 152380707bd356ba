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

// inkctl watch --json on a tessasim daemon's printer in the given state, with the daemon at
// hand to change it.
class DaemonWatch {
 public:
  DaemonWatch(const std::string& state, int count)
      : daemon_(box_, state),
        child_(box_.start({"watch", "--json", "--count", std::to_string(count), "--endpoint",
                           daemon_.endpoint()})) {}
  bool ready() const { return daemon_.ready() && child_.running(); }
  Value next() { return object_of(child_.out_until("\n", kGuardMs)); }
  void ctl(const std::string& words) { daemon_.ctl(words); }
  Result finish() { return child_.finish(); }

 private:
  Box box_;
  ctltest::Daemon daemon_;
  ctltest::Child child_;
};

// The daemon's printer changes while inkctl watches: each change is one report, and only a
// change is.
TEST(InkctlWatch, EachChangeOfStatusOrInkIsOneReport) {
  DaemonWatch w("cartridge colour\nink 7 6 5 4", 4);
  ASSERT_TRUE(w.ready());
  const Value start = w.next();
  EXPECT_EQ(start["status"].number, 0);
  EXPECT_EQ(start["ink_level"].number, 4);
  w.ctl("paper out");
  const Value out = w.next();
  EXPECT_EQ(out["status_text"].string, "Out of paper");
  EXPECT_GE(out["time"].number, start["time"].number + 2);  // a poll every 2 seconds
  w.ctl("paper in");
  EXPECT_EQ(w.next()["status"].number, 0);
  w.ctl("ink 7 3 2 6");  // the printer says it is ready again: the ink is read anew
  const Value ink = w.next();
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
  DaemonWatch w("cartridge black\nink 6\nbusy on", 2);
  ASSERT_TRUE(w.ready());
  const Value start = w.next();
  EXPECT_EQ(start["status_text"].string, "Printer not Ready");
  EXPECT_TRUE(start["ink_level"].is_null());
  w.ctl("busy off");
  const Value back = w.next();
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
