// inkctl check as a monitoring plugin: one line on standard output with the state, the status,
// every ink level and the performance data, and the plugin's exit status, whatever happens.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/ctl/ctl_fixture.h"

namespace {

using ctltest::Box;
using ctltest::Result;

// Names the port, the endpoint and the printer as the expected lines show them, before the
// performance data or the reason.
const char kSim[] = "LPT1 sim (simulated printer)";

// Runs inkctl once for each row and compares the whole line. By default a pen in use is low at 2
// or less and critical at 0, and the worst finding decides the state: magenta at 2 gives a
// warning, and cyan at 0 beside it makes the result critical.
TEST(InkctlCheck, TheStateFollowsTheStatusAndTheCartridgesPens) {
  struct Case {
    // Appended to the settings Box writes. A single ink value sets black alone, which is why "ink
    // = 2" leaves the three colours at 7 in the expected line.
    const char* ini;
    // Arguments after "check". With --warn 5 and -c 4, cyan at 5 is low, yellow at 4 is critical
    // and magenta at 6 passes.
    std::vector<std::string> args;
    // The exit codes of monitoring plugins: 0 OK, 1 WARNING, 2 CRITICAL, 3 UNKNOWN.
    int status;
    // After the bar each ink is value;warn;crit;min;max. "@2" alerts from 0 up to and including 2,
    // and the fields are empty for pens the fitted cartridge does not use. Rows without ink levels
    // have no bar at all.
    std::string line;
  } cases[] = {
      {"[sim]\nink = 6 5 6 4\n",
       {},
       0,
       std::string("INKDESK OK - Printer is Ready, ink black 6 cyan 5 magenta 6 yellow 4, ") +
           kSim + " | black=6;;;0;7 cyan=5;@2;@0;0;7 magenta=6;@2;@0;0;7 yellow=4;@2;@0;0;7"},
      {"[sim]\nink = 6 5 2 4\n",
       {},
       1,
       std::string("INKDESK WARNING - Printer is Ready, ink black 6 cyan 5 magenta 2 yellow 4 "
                   "(low: magenta), ") +
           kSim + " | black=6;;;0;7 cyan=5;@2;@0;0;7 magenta=2;@2;@0;0;7 yellow=4;@2;@0;0;7"},
      {"[sim]\nink = 6 0 2 4\n",
       {},
       2,
       std::string("INKDESK CRITICAL - Printer is Ready, ink black 6 cyan 0 magenta 2 yellow 4 "
                   "(critical: cyan; low: magenta), ") +
           kSim + " | black=6;;;0;7 cyan=0;@2;@0;0;7 magenta=2;@2;@0;0;7 yellow=4;@2;@0;0;7"},
      // Thresholds of one's own; the colour cartridge's black level counts for nothing.
      {"[sim]\nink = 0 5 6 4\n",
       {"--warn", "5", "-c", "4"},
       2,
       std::string("INKDESK CRITICAL - Printer is Ready, ink black 0 cyan 5 magenta 6 yellow 4 "
                   "(critical: yellow; low: cyan), ") +
           kSim + " | black=0;;;0;7 cyan=5;@5;@4;0;7 magenta=6;@5;@4;0;7 yellow=4;@5;@4;0;7"},
      {"[sim]\ncartridge = black\nink = 2\n",
       {},
       1,
       std::string("INKDESK WARNING - Printer is Ready, ink black 2 cyan 7 magenta 7 yellow 7 "
                   "(low: black), ") +
           kSim + " | black=2;@2;@0;0;7 cyan=7;;;0;7 magenta=7;;;0;7 yellow=7;;;0;7"},
      {"[sim]\npaper = out\n",
       {},
       2,
       std::string("INKDESK CRITICAL - Out of paper, ink black 7 cyan 7 magenta 7 yellow 7, ") +
           kSim + " | black=7;;;0;7 cyan=7;@2;@0;0;7 magenta=7;@2;@0;0;7 yellow=7;@2;@0;0;7"},
      {"[sim]\njam = on\n",
       {},
       2,
       std::string("INKDESK CRITICAL - Printer not Ready, ink unknown, ") + kSim},
      {"[lpt1]\nendpoint = none\n",
       {},
       2,
       "INKDESK CRITICAL - LPT1 none: no such port on this PC (its endpoint is none)"},
      {"[sim]\nreply = none\n",
       {},
       2,
       std::string("INKDESK CRITICAL - ") + kSim + ": no printer answers."},
      {"[sim]\nid = MFG:Other;MDL:Thing;\n",
       {},
       2,
       std::string("INKDESK CRITICAL - ") + kSim +
           ": Unknown printer ID.... Check the connected printer. It says: MFG:Other;MDL:Thing;"},
      {"[sim]\nmute = options\n",
       {"-t", "2"},
       2,
       std::string("INKDESK CRITICAL - ") + kSim + ": no answer to the options query within 2 s"},
      // What keeps the check from being made is UNKNOWN, a bad line among it.
      {"[sim]\nbusy = on\n",
       {},
       3,
       std::string("INKDESK UNKNOWN - ") + kSim +
           ": the printer is busy: another program is using it. Try again later."},
      {"",
       {"-w", "8"},
       3,
       "INKDESK UNKNOWN - --warn takes an ink level from 0 to 7 (see inkctl --help)"},
      {"",
       {"-w", "1", "-c", "2"},
       3,
       "INKDESK UNKNOWN - --crit must not be above --warn (see inkctl --help)"},
      {"", {"-i", "5"}, 3, "INKDESK UNKNOWN - --interval is for watch (see inkctl --help)"},
      {"", {"now"}, 3, "INKDESK UNKNOWN - usage: inkctl check (see inkctl --help)"},
      {"[lpt1\n", {}, 3, "INKDESK UNKNOWN - the machine settings cannot be used"},
  };
  for (const Case& c : cases) {
    // A new folder for each row, because the simulated printer keeps its state there and one row's
    // faults could otherwise reach the next.
    Box box(c.ini);
    std::vector<std::string> args = {"check"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Result r = box.run(args);
    // The settings are streamed into the message to show which row failed.
    EXPECT_EQ(r.status, c.status) << c.ini << r.err;
    // Compared whole with one line end, so a second line of output fails the test too.
    EXPECT_EQ(r.out, c.line + "\n") << c.ini;
    // The line is all the monitoring reads; standard error has only what the machine settings
    // got wrong.
    if (std::string(c.ini) != "[lpt1\n") {
      EXPECT_EQ(r.err, "") << c.ini;
    }
  }
}

// The JSON form must keep the plugin's exit status and carry the state inside the report as well,
// both when the printer answers and when there is none.
TEST(InkctlCheck, WithJsonTheReportCarriesTheState) {
  Box box("[sim]\nink = 6 5 2 4\n");
  Result r = box.run({"check", "-j"});
  EXPECT_EQ(r.status, 1);
  // parse() throws on anything that is not a single JSON document, so stray text around the report
  // fails the test here.
  const nlohmann::ordered_json j = nlohmann::ordered_json::parse(r.out);
  EXPECT_EQ(j["endpoint"], "sim");
  // The third level in the settings, as the order is black, cyan, magenta, yellow.
  EXPECT_EQ(j["ink_magenta"], 2);
  EXPECT_EQ(j["check"], "WARNING");
  // rfind() from position 0 can match only at the start, so 0 means that the text begins with
  // these words.
  EXPECT_EQ(j["check_output"].get<std::string>().rfind("INKDESK WARNING - Printer is Ready", 0),
            0u);
  // Box has already written an [lpt1] section with the endpoint sim; this later one is expected to
  // take its place.
  Box none("[lpt1]\nendpoint = none\n");
  const nlohmann::json f = nlohmann::json::parse(none.run({"check", "--json"}).out);
  EXPECT_EQ(f["error"], "no-printer");
  EXPECT_EQ(f["check"], "CRITICAL");
  // The report repeats the status a caller would otherwise have to take from the process.
  EXPECT_EQ(f["exit_status"], 2);
}

}  // namespace
