// inkctl watch: a report at the start and one for each change the panel's poll sees, until the
// count is reached or a signal ends it, always with the channel released and status 0.
#include <gtest/gtest.h>
#include <signal.h>

#include <unistd.h>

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
  EXPECT_EQ(v.keys,
            (std::vector<std::string>{"time", "port", "endpoint", "simulated", "status",
                                      "status_text", "ready", "cartridge", "ink_level", "ink_black",
                                      "ink_colour", "ink_cyan", "ink_magenta", "ink_yellow"}));
  EXPECT_EQ(v["time"].number, 1767225600);  // the virtual clock's calendar starts on 2026-01-01
  EXPECT_EQ(v["status_text"].string, "Printer is Ready");
  EXPECT_EQ(v["cartridge"].string, "black");
  EXPECT_EQ(v["ink_level"].number, 5);
  Result t = box.run({"watch", "--count", "1"});
  EXPECT_EQ(t.out,
            "Time: 00:00:00, Port: LPT1, Endpoint: sim (simulated printer), Status: Printer is "
            "Ready (0), Cartridge: black, Ink level: 5/7, Ink levels: black 5 cyan 7 magenta 7 "
            "yellow 7\n");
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

// The poll comes every --interval seconds. A printer that does not answer its options query is
// a communication error that each poll tries again (at the growing interval of the detection,
// and never sooner than the next poll), so the queries on the wire are the polls.
TEST(InkctlWatch, ThePollComesEveryInterval) {
  struct Case {
    std::vector<std::string> interval;
    long min_ms, max_ms;  // the gap between two polls: the interval, plus the 1 s bound
    size_t gaps;          // how many gaps the interval decides (then the detection's 4 s may)
  } cases[] = {{{}, 2000, 4000, 1}, {{"--interval", "7"}, 7000, 9000, 2}};
  for (const Case& c : cases) {
    Box box("[sim]\nmute = options\n");
    std::vector<std::string> args = {"watch", "-t", "1"};
    args.insert(args.end(), c.interval.begin(), c.interval.end());
    ctltest::Child w = box.start(args);
    std::vector<long> at;
    for (int waited = 0; at.size() < 4 && waited < kGuardMs; waited += 2) {
      usleep(2000);  // the trace is written line by line as the watch goes
      at.clear();
      for (const std::string& line : ctltest::lines_with(box.trace(), "write a5 00 04 50 e0 e7 ee"))
        at.push_back(std::stol(line));
    }
    w.signal(SIGTERM);
    EXPECT_EQ(w.finish().status, 0);
    ASSERT_GE(at.size(), 4u);
    // at[0] is the start's detection, at[1] the first poll's.
    for (size_t i = 2; i < 2 + c.gaps; ++i) {
      EXPECT_GE(at[i] - at[i - 1], c.min_ms) << i;
      EXPECT_LE(at[i] - at[i - 1], c.max_ms) << i;
    }
  }
}

TEST(InkctlWatch, NoPortIsNothingToWatch) {
  Box box("[lpt1]\nendpoint = none\n");
  Result r = box.run({"watch"});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "inkctl: LPT1: no such port on this PC (its endpoint is none)\n");
}

}  // namespace
