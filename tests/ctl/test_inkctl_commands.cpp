// inkctl's setting commands and maintenance jobs: the bytes each puts on the wire, the read-back
// that follows as the panel's lists make it, and the answers.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/ctl/ctl_fixture.h"
#include "tests/ctl/json_parse.h"
#include "tests/support/trace_order.h"

namespace {

using ctltest::Box;
using ctltest::Result;
using jsontest::Value;

const char kOptionsQuery[] = "bidi1 write a5 00 04 50 e0 e7 ee\n";
const char kInkQuery[] = "bidi1 write a5 00 04 50 04 0c 00\n";
const char kColour[] = "cartridge colour";
const char kBlack[] = "cartridge black";

// What inkctl sends after its detection and one status poll: the detection ends with the
// status-report selection.
std::string after_detection(const std::string& trace) {
  const std::string end = "bidi1 write a5 00 06 50 03 03 01 0f 0f\n";
  const size_t at = trace.find(end);
  return at == std::string::npos ? std::string() : trace.substr(at + end.size());
}

// Each command against the printer in inkctl's process and in a tessasim daemon in the same
// state: the same bytes on the wire and the same answer.
TEST(InkctlCommands, EachCommandPutsThePanelsBytesOnTheWire) {
  struct Case {
    const char* state;
    std::vector<std::string> args;
    std::vector<std::string> wire;  // the command's writes, then what it reads back
  } cases[] = {
      {kColour, {"set", "quality", "draft"}, {"a5 00 07 40 e0 e7 01 05 00 01", kOptionsQuery}},
      {kColour, {"set", "bidirectional", "ON"}, {"a5 00 07 40 e0 e7 01 03 01 00", kOptionsQuery}},
      {kColour, {"set", "paper", "Envel.  B5"}, {"a5 00 07 40 e0 e7 01 00 31 63", kOptionsQuery}},
      {kColour, {"set", "paper", "envel. 10 land."}, {"a5 00 07 40 e0 e7 01 00 31 51"}},
      {kColour,
       {"set", "top-margin", "2.00 inch"},
       {"a5 00 07 40 e0 e7 01 05 01 c0", kOptionsQuery}},
      {kColour, {"set", "ink-saver", "maximum"}, {"a5 00 07 40 e0 e7 01 05 05 03", kOptionsQuery}},
      {kBlack, {"set", "ink-saver", "medium"}, {"a5 00 07 40 e0 e7 01 05 04 02", kOptionsQuery}},
      {kColour, {"set", "transparency", "yes"}, {"a5 00 07 40 e0 e7 01 05 06 02", kOptionsQuery}},
      {kColour,
       {"set", "font", "cg times"},
       {"a5 00 07 40 e0 e7 01 00 6a 00 a5 00 08 40 e0 e7 01 05 03 10 05", kOptionsQuery}},
      {kColour,
       {"set", "orientation", "landscape"},
       {"a5 00 07 40 e0 e7 01 00 37 01", kOptionsQuery}},
      {kColour, {"set", "autowrap", "on"}, {"a5 00 07 40 e0 e7 01 05 02 01", kOptionsQuery}},
      {kColour, {"set", "cr", "cr=cr+lf"}, {"a5 00 07 40 e0 e7 01 00 60 01", kOptionsQuery}},
      {kColour, {"set", "lines", "128"}, {"a5 00 08 40 e0 e7 01 05 07 00 80", kOptionsQuery}},
      {kColour,
       {"set", "symbol-set", "pc-866"},
       {"a5 00 08 40 e0 e7 01 00 52 00 72", kOptionsQuery}},
      {kColour, {"defaults", "user"}, {"1b 5b 4b 01 00 06", kOptionsQuery}},
      {kColour, {"defaults", "Factory"}, {"1b 5b 4b 06 00 ff ba 00 00 00 b0", kOptionsQuery}},
      {kColour, {"clean"}, {"a5 00 04 40 e0 0d 01"}},
      {kColour, {"selftest"}, {"a5 00 07 40 e0 e7 01 05 08 ff"}},
      {kColour, {"align"}, {"a5 00 06 40 e0 0b 01 00 02"}},
      {kBlack, {"align", "print"}, {"a5 00 06 40 e0 0b 01 00 01"}},
      {kColour, {"align", "3"}, {"a5 00 08 40 e0 0b 04 00 00 01 03"}},
      {kBlack, {"align", "No. 5"}, {"a5 00 08 40 e0 0b 04 00 00 00 05"}},
      {kColour, {"reset-ink"}, {"a5 00 07 40 e0 09 03 02 03 04", kInkQuery}},
      {kBlack, {"reset-ink"}, {"a5 00 05 40 e0 09 01 01", kInkQuery}},
  };
  for (const Case& c : cases) {
    std::string ini = std::string("[sim]\n") + c.state;
    ini.replace(ini.find(' '), 1, " = ");
    Box box(ini + "\n");
    Result r = box.run(c.args);
    ASSERT_EQ(r.status, 0) << c.args[0] << " " << r.err;
    Box remote;
    ctltest::Daemon daemon(remote, c.state);
    ASSERT_TRUE(daemon.ready());
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--endpoint", daemon.endpoint()});
    Result d = remote.run(args);
    EXPECT_EQ(d.status, 0) << d.err;
    EXPECT_EQ(ctltest::without_endpoint(d.out), ctltest::without_endpoint(r.out));
    EXPECT_EQ(ctltest::wire(d.trace, "bidi1 write"), ctltest::wire(r.trace, "bidi1 write"));
    const std::string sent = after_detection(r.trace);
    std::vector<std::string> pieces;
    for (const std::string& w : c.wire)
      pieces.push_back(w.rfind("bidi1", 0) == 0 ? w : "bidi1 write " + w + "\n");
    EXPECT_TRUE(trace_order::in_order(sent, pieces)) << c.args.back();
    // One command a run: the only other writes are the read-back queries.
    for (const std::string& w : ctltest::wire(sent, "bidi1 write")) {
      if (w.rfind("a5 00 04 50", 0) != 0) {
        EXPECT_EQ("bidi1 write " + w + "\n", pieces[0]);
      }
    }
  }
}

TEST(InkctlCommands, SetAnswersWithTheValueReadBack) {
  Box box;
  Result r = box.run({"set", "paper", "A4", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  Value v;
  ASSERT_TRUE(jsontest::parse(r.out, &v)) << r.out;
  EXPECT_EQ(v.keys, (std::vector<std::string>{"port", "endpoint", "simulated", "setting", "value",
                                              "message", "changed"}));
  EXPECT_EQ(v["setting"].string, "paper");
  EXPECT_EQ(v["value"].string, "A4");
  EXPECT_EQ(v["message"].string, "Printer setting OK");
  EXPECT_TRUE(v["changed"].keys.empty());

  Result t = box.run({"set", "lines", "72"});
  EXPECT_EQ(t.out,
            "Port:      LPT1\nEndpoint:  sim (simulated printer)\nSetting:   lines\n"
            "Value:     72\nResult:    Printer setting OK\n");
}

// The built-in simulated printer keeps its settings from one run to the next in the state file
// under $XDG_STATE_HOME (the box's folder here), as a real printer keeps them.
TEST(InkctlCommands, TheBuiltInPrinterKeepsItsSettingsBetweenRuns) {
  Box box;
  ASSERT_EQ(box.run({"set", "paper", "A4"}).status, 0);
  Result r = box.run({"settings", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  Value v;
  ASSERT_TRUE(jsontest::parse(r.out, &v)) << r.out;
  EXPECT_EQ(v["paper"].string, "A4");
  EXPECT_TRUE(std::filesystem::is_regular_file(box.root() / "state/inkdesk/printer.state"));
  ASSERT_EQ(box.run({"defaults", "factory"}).status, 0);
  r = box.run({"settings", "--json"});
  ASSERT_TRUE(jsontest::parse(r.out, &v)) << r.out;
  EXPECT_EQ(v["paper"].string, "Letter");
}

// The simulated printer in a daemon keeps its settings from one run to the next, so the rules
// that tie two settings together show: draft printing ends transparency, a factory reset moves
// what was changed, and the top margin's labels follow the orientation.
TEST(InkctlCommands, SettingsThatMoveOthersSayWhatMoved) {
  Box box;
  ctltest::Daemon daemon(box, "cartridge colour");
  ASSERT_TRUE(daemon.ready());
  auto run = [&](std::vector<std::string> args) {
    args.push_back("--endpoint");
    args.push_back(daemon.endpoint());
    args.push_back("--json");
    Result r = box.run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    Value v;
    EXPECT_TRUE(jsontest::parse(r.out, &v)) << r.out;
    return std::make_pair(r, v);
  };
  run({"set", "transparency", "yes"});
  auto [draft, v] = run({"set", "quality", "draft"});
  EXPECT_TRUE(trace_order::in_order(
      draft.trace, {"bidi1 write a5 00 07 40 e0 e7 01 05 00 01\n",
                    "bidi1 write a5 00 07 40 e0 e7 01 05 06 00\n", kOptionsQuery}));
  EXPECT_EQ(v["value"].string, "Draft");
  EXPECT_EQ(v["changed"]["transparency"].string, "No");

  auto [landscape, l] = run({"set", "orientation", "landscape"});
  EXPECT_EQ(l["changed"]["top-margin"].string, "0.58 inch");
  // In landscape only three fonts are offered, and the margins are the landscape ones.
  Box other;
  Result font = other.run({"set", "font", "lt gothic 12", "--endpoint", daemon.endpoint()});
  EXPECT_EQ(font.status, 2);
  EXPECT_NE(font.err.find("Courier 10 cpi, Courier 16.7cpi, Courier 20 cpi (see"),
            std::string::npos)
      << font.err;
  EXPECT_TRUE(ctltest::wire(after_detection(font.trace), "bidi1 write").empty()) << font.trace;
  auto [margin, m] = run({"set", "top-margin", "0.91"});
  EXPECT_EQ(m["value"].string, "0.91 inch");

  auto [reset, f] = run({"defaults", "factory"});
  EXPECT_EQ(f["defaults"].string, "Factory default");
  EXPECT_EQ(f["changed"]["quality"].string, "LQ");
  EXPECT_EQ(f["changed"]["orientation"].string, "Portrait");
}

TEST(InkctlCommands, LinesAlreadySoSendNothing) {
  Box box;
  Result r = box.run({"set", "lines", "60", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  Value v;
  ASSERT_TRUE(jsontest::parse(r.out, &v)) << r.out;
  EXPECT_EQ(v.keys, (std::vector<std::string>{"port", "endpoint", "simulated", "setting", "value",
                                              "message", "changed"}));
  EXPECT_EQ(v["message"].string, "already so; nothing was sent");
  EXPECT_TRUE(ctltest::wire(after_detection(r.trace), "bidi1 write").empty()) << r.trace;
}

TEST(InkctlCommands, JobsAnswerWithThePanelsMessages) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"clean"}, "Printer setting OK"},
      {{"selftest"}, "Printer setting OK"},
      {{"align"}, "Choose the number of the best pattern"},
      {{"align", "2"}, "Bi-di alignment setting OK"},
      {{"reset-ink"}, "Printer setting OK"},
  };
  for (const Case& c : cases) {
    Box box;
    std::vector<std::string> args = c.args;
    args.push_back("--json");
    Result r = box.run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    Value v;
    ASSERT_TRUE(jsontest::parse(r.out, &v)) << r.out;
    EXPECT_EQ(v["command"].string, c.args[0]);
    EXPECT_EQ(v["message"].string, c.message);
  }
}

}  // namespace
