// inkctl's queries against the simulated printer, in its own process and in a tessasim daemon:
// the same detection on the wire as the panel's, the answers as text and as JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/ctl/ctl_fixture.h"
#include "tests/ctl/json_parse.h"
#include "tests/support/trace_order.h"

namespace {

using ctltest::Box;
using ctltest::Result;
using jsontest::Value;

const char kColour[] = "[sim]\ncartridge = colour\nink = 6 5 6 4\n";

Value json_of(const Result& r) {
  Value v;
  EXPECT_TRUE(jsontest::parse(r.out, &v)) << r.out;
  return v;
}

// The start-up detection as the panel runs it: the device ID, the cartridge, the ink, the
// settings and the status-report selection, each one exchange.
const std::vector<std::string> kDetection = {
    "bidi1 read 00 ",  // the device ID with its length
    "bidi1 write a5 00 03 50 04 0a\n",
    "bidi1 write a5 00 04 50 04 0c 00\n",
    "bidi1 write a5 00 04 50 e0 e7 ee\n",
    "bidi1 write a5 00 06 50 03 03 01 0f 0f\n",
};

TEST(InkctlQueries, StatusTellsTextCodeCartridgeInkAndDeviceId) {
  Box box(kColour);
  Result r = box.run({"status"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(trace_order::in_order(r.trace, kDetection));
  EXPECT_NE(r.trace.find(" exit 0\n"), std::string::npos) << r.trace;
  EXPECT_EQ(r.out.rfind("Port:        LPT1\n"
                        "Endpoint:    sim (simulated printer)\n"
                        "Status:      Printer is Ready (0)\n"
                        "Cartridge:   colour\n"
                        "Ink level:   4/7\n"
                        "Ink levels:  black 6 cyan 5 magenta 6 yellow 4\n"
                        "Device ID:   MFG:Orvenna;MDL:Color Tessavolen 2740;",
                        0),
            0u)
      << r.out;

  Result j = box.run({"--json", "status"});
  ASSERT_EQ(j.status, 0) << j.err;
  const Value v = json_of(j);
  EXPECT_EQ(v.keys,
            (std::vector<std::string>{"port", "endpoint", "simulated", "status", "status_text",
                                      "ready", "cartridge", "ink_level", "ink_black", "ink_colour",
                                      "ink_cyan", "ink_magenta", "ink_yellow", "device_id"}));
  EXPECT_EQ(v["port"].number, 1);
  EXPECT_EQ(v["endpoint"].string, "sim");
  EXPECT_TRUE(v["simulated"].boolean);
  EXPECT_EQ(v["status"].number, 0);
  EXPECT_EQ(v["status_text"].string, "Printer is Ready");
  EXPECT_TRUE(v["ready"].boolean);
  EXPECT_EQ(v["cartridge"].string, "colour");
  EXPECT_EQ(v["ink_level"].number, 4);  // the lowest colour, as the gauge shows it
  EXPECT_EQ(v["ink_black"].number, 6);
  EXPECT_EQ(v["ink_colour"].number, 4);
  EXPECT_EQ(v["ink_cyan"].number, 5);
  EXPECT_EQ(v["ink_magenta"].number, 6);
  EXPECT_EQ(v["ink_yellow"].number, 4);
  EXPECT_EQ(v["device_id"].string.rfind("MFG:Orvenna;", 0), 0u) << v["device_id"].string;
}

// A device ID beyond ASCII comes out as valid UTF-8, in the text and in JSON that a strict
// parser takes: Hangul and accents in UTF-8 as they are, a Latin-1 byte as its character.
TEST(InkctlQueries, ADeviceIdBeyondAsciiIsValidUtf8) {
  const std::string ours =
      "MFG:Orvenna;MDL:Color Tessavolen 2740;DES:Orvenna Color Tessavolen "
      "2740 \xEC\xBB\xAC\xEB\x9F\xAC caf\xC3\xA9;";
  Box box("[sim]\nid = " + ours + "\n");
  Result r = box.run({"status", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out)["device_id"], ours);
  EXPECT_NE(box.run({"status"}).out.find("Device ID:   " + ours + "\n"), std::string::npos);

  Box other("[sim]\nid = MFG:Autre;MDL:Imprimante \xE9l\xE9gante;\n");
  Result o = other.run({"status", "--json"});
  EXPECT_EQ(o.status, 4);
  EXPECT_EQ(nlohmann::json::parse(o.out)["message"],
            "LPT1: Unknown printer ID.... Check the connected printer. It says: "
            "MFG:Autre;MDL:Imprimante \xC3\xA9l\xC3\xA9gante;");
}

TEST(InkctlQueries, InkOfABlackAndAColourCartridge) {
  struct Case {
    const char* ini;
    const char *cartridge, *level_line;
    double level;
  } cases[] = {
      {"[sim]\ncartridge = black\nink = 3\n", "black", "Ink level:   3/7\n", 3},
      {"[sim]\ncartridge = colour\nink = 1 6 2 5\n", "colour", "Ink level:   2/7\n", 2},
  };
  for (const Case& c : cases) {
    Box box(c.ini);
    Result r = box.run({"ink"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(c.level_line), std::string::npos) << r.out;
    EXPECT_TRUE(trace_order::in_order(r.trace, {"bidi1 write a5 00 04 50 04 0c 00\n"}));
    Result j = box.run({"ink", "--json"});
    const Value v = json_of(j);
    EXPECT_EQ(v.keys, (std::vector<std::string>{"port", "endpoint", "simulated", "cartridge",
                                                "ink_level", "ink_black", "ink_colour", "ink_cyan",
                                                "ink_magenta", "ink_yellow"}));
    EXPECT_EQ(v["cartridge"].string, c.cartridge);
    EXPECT_EQ(v["ink_level"].number, c.level);
  }
}

TEST(InkctlQueries, SettingsAreTheTwelveAsReadBack) {
  Box box;
  Result r = box.run({"settings", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(trace_order::in_order(
      r.trace, {"bidi1 write a5 00 04 50 e0 e7 ee\n", "bidi1 read a5 00 17 50 e0 e7 ee"}));
  const Value v = json_of(r);
  EXPECT_EQ(v.keys,
            (std::vector<std::string>{"port", "endpoint", "simulated", "quality", "bidirectional",
                                      "paper", "top-margin", "ink-saver", "transparency", "font",
                                      "orientation", "autowrap", "cr", "lines", "symbol-set"}));
  // The simulated printer's power-on settings, in the panel's labels.
  EXPECT_EQ(v["quality"].string, "LQ");
  EXPECT_EQ(v["bidirectional"].string, "Off");
  EXPECT_EQ(v["paper"].string, "Letter");
  EXPECT_EQ(v["top-margin"].string, "0.33 inch");
  EXPECT_EQ(v["font"].string, "Courier 16.7cpi");
  EXPECT_EQ(v["lines"].number, 60);
  EXPECT_EQ(v["symbol-set"].string, "Roman-8");

  Result t = box.run({"settings"});
  EXPECT_NE(t.out.find("top-margin:     0.33 inch\n"), std::string::npos) << t.out;
  EXPECT_NE(t.out.find("symbol-set:     Roman-8\n"), std::string::npos) << t.out;
}

// The help names the ports LPT1-LPT3, so --port takes the name as well as the number.
TEST(InkctlQueries, ThePortIsItsNumberOrItsName) {
  Box box("[lpt1]\nendpoint = none\n[lpt2]\nendpoint = sim\n");
  for (std::vector<std::string> args : {std::vector<std::string>{"--port", "2"},
                                        {"--port", "LPT2"},
                                        {"--port", "lpt2"},
                                        {"--port=Lpt2"}}) {
    args.insert(args.begin(), "ink");
    args.push_back("--json");
    Result r = box.run(args);
    ASSERT_EQ(r.status, 0) << args[2] << ": " << r.err;
    EXPECT_EQ(json_of(r)["port"].number, 2) << args[2];
    EXPECT_NE(r.trace.find("bidi2 "), std::string::npos) << args[2];
  }
}

// --sim puts the simulated printer behind the port, whatever the settings name there.
TEST(InkctlQueries, SimAsksForTheSimulatedPrinter) {
  Box box("[lpt1]\nendpoint = file:out.prn\n");
  for (const char* sim : {"--sim", "-s"}) {
    Result r = box.run({"status", sim, "--json"});
    ASSERT_EQ(r.status, 0) << sim << ": " << r.err;
    const Value v = json_of(r);
    EXPECT_EQ(v["endpoint"].string, "sim") << sim;
    EXPECT_TRUE(v["simulated"].boolean) << sim;
  }
}

// The daemon's printer keeps its state between runs, and inkctl tells the same story about it
// as about the printer in its own process.
TEST(InkctlQueries, ATessasimDaemonAnswersAsTheInProcessPrinter) {
  Box local(kColour), remote;
  ctltest::Daemon daemon(remote, "cartridge colour\nink 6 5 6 4");
  ASSERT_TRUE(daemon.ready());
  for (const char* command : {"status", "ink", "settings"}) {
    Result a = local.run({command, "--json"});
    // A socket path on the command line is taken from the working folder, the box.
    Result b = remote.run({command, "--json", "--endpoint", "sim:tessasim.sock"});
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(ctltest::without_endpoint(a.out), ctltest::without_endpoint(b.out)) << command;
    // Each names its endpoint, and both are simulated printers.
    const Value va = json_of(a), vb = json_of(b);
    EXPECT_EQ(va["endpoint"].string, "sim");
    EXPECT_EQ(vb["endpoint"].string, "sim:" + (remote.root() / "tessasim.sock").string());
    EXPECT_TRUE(va["simulated"].boolean && vb["simulated"].boolean);
    EXPECT_EQ(ctltest::wire(a.trace, "bidi1 write"), ctltest::wire(b.trace, "bidi1 write"))
        << command;
  }
}

}  // namespace
