// What keeps inkctl from its work, each with its own exit status and a word for scripts: no
// printer, not our printer, not ready, busy, a printer that does not answer, and a command line
// or value it cannot take, which reaches no printer at all.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "sim/unix_socket.h"

#include "tests/ctl/ctl_fixture.h"
#include "tests/ctl/json_parse.h"

namespace {

using ctltest::Box;
using ctltest::Result;
using jsontest::Value;

struct Expect {
  int status;
  std::string kind, says;
};

void expect_failure(const Box& box, std::vector<std::string> args, const Expect& e) {
  Result r = box.run(args);
  EXPECT_EQ(r.status, e.status) << args[0] << ": " << r.err;
  // The last line is inkctl's, one line (the emulated PC may have said something before it).
  const size_t last = r.err.rfind('\n', r.err.size() - 2);
  const std::string line = r.err.substr(last == std::string::npos ? 0 : last + 1);
  EXPECT_EQ(line.rfind("inkctl: LPT", 0), 0u) << r.err;
  EXPECT_NE(line.find(e.says), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "") << r.out;
  args.push_back("--json");
  Result j = box.run(args);
  EXPECT_EQ(j.status, e.status);
  Value v;
  ASSERT_TRUE(jsontest::parse(j.out, &v)) << j.out;
  EXPECT_EQ(v.keys, (std::vector<std::string>{"port", "endpoint", "simulated", "error", "message",
                                              "exit_status"}));
  EXPECT_EQ(v["error"].string, e.kind);
  EXPECT_NE(v["message"].string.find(e.says), std::string::npos) << v["message"].string;
  EXPECT_EQ(v["exit_status"].number, e.status);
}

TEST(InkctlFailures, APrinterThatCannotServeGivesItsStatus) {
  struct Case {
    std::string ini;
    std::vector<std::string> args;
    Expect e;
  } cases[] = {
      {"[lpt1]\nendpoint = none\n",
       {"status"},
       {3, "no-printer", "LPT1: no such port on this PC (its endpoint is none)"}},
      {"", {"status", "--port", "2"}, {3, "no-printer", "LPT2: no such port on this PC"}},
      {"",
       {"ink", "--endpoint", "sim:no-daemon/here"},
       {3, "no-printer", "LPT1: cannot connect to tessasim at /"}},
      // A USB printer that fails is named, with the system's reason.
      {"",
       {"ink", "--endpoint", "usblp:/dev/usb/no-such-lp"},
       {3, "no-printer", "LPT1: /dev/usb/no-such-lp: No such file or directory"}},
      {"", {"ink", "--endpoint", "usblp:."}, {3, "no-printer", ": Is a directory"}},
      {"",
       {"status", "--endpoint", "usblp:inkpc.ini"},
       {3, "no-printer", "/inkpc.ini: Inappropriate ioctl for device"}},
      {"", {"status", "--endpoint", "file:capture.prn"}, {3, "no-printer", "no printer answers"}},
      {"[sim]\nport-error = on\n", {"status"}, {3, "no-printer", "Printer port error"}},
      {"[sim]\nid = MFG:Other;MDL:Thing;\n",
       {"status"},
       {4, "not-our-printer",
        "Unknown printer ID.... Check the connected printer. It says: "
        "MFG:Other;MDL:Thing;"}},
      {"[sim]\nbusy = on\n", {"status"}, {6, "busy", "another program is using it"}},
      {"[sim]\nbusy = on\n", {"clean"}, {6, "busy", "another program is using it"}},
      {"[sim]\noffline = on\n", {"ink"}, {5, "not-ready", "Printer not Ready..."}},
      {"[sim]\nnot-ready = on\n", {"set", "quality", "lq"}, {5, "not-ready", "Printer not Ready"}},
      {"[sim]\njam = on\n", {"selftest"}, {5, "not-ready", "Check printer and cable."}},
      {"[sim]\npaper = out\n",
       {"clean"},
       {5, "not-ready", "Printer is not ready ! (Out of paper)"}},
      {"[sim]\nmute = ink\n", {"settings"}, {1, "no-reply", "LPT1: Communication Error..."}},
  };
  for (const Case& c : cases) {
    Box box(c.ini);
    expect_failure(box, c.args, c.e);
  }
}

// Exit status 5 still brings the status report, whether the detection or the poll found the
// printer not ready, with the failure on standard error and among the report's JSON keys.
TEST(InkctlFailures, EveryNotReadyStateIsStillReportedByStatus) {
  const char* const detected = "LPT1: Printer not Ready... Check printer and cable.";
  struct Case {
    const char* ini;
    double status;
    const char* says;
  } cases[] = {
      {"[sim]\npaper = out\n", 2, "LPT1: Printer is not ready ! (Out of paper)"},
      {"[sim]\njam = on\n", 1, detected},
      {"[sim]\noffline = on\n", 1, detected},
      {"[sim]\nnot-ready = on\n", 1, detected},
      {"[sim]\nerror = 41\n", 1, detected},
      {"[sim]\ncartridge = none\n", 1, detected},
  };
  for (const Case& c : cases) {
    Box box(c.ini);
    Result t = box.run({"status"});
    EXPECT_EQ(t.status, 5) << c.ini << t.err;
    EXPECT_EQ(t.err, std::string("inkctl: ") + c.says + "\n") << c.ini;
    EXPECT_NE(t.out.find("Port:        LPT1\n"), std::string::npos) << c.ini << t.out;
    EXPECT_NE(t.out.find("Status:      "), std::string::npos) << c.ini << t.out;

    Result j = box.run({"status", "--json"});
    EXPECT_EQ(j.status, 5) << c.ini;
    Value v;
    ASSERT_TRUE(jsontest::parse(j.out, &v)) << c.ini << j.out;
    EXPECT_EQ(v.keys,
              (std::vector<std::string>{"port", "endpoint", "simulated", "status", "status_text",
                                        "ready", "cartridge", "ink_level", "ink_black",
                                        "ink_colour", "ink_cyan", "ink_magenta", "ink_yellow",
                                        "device_id", "error", "message", "exit_status"}))
        << c.ini;
    EXPECT_EQ(v["status"].number, c.status) << c.ini;
    EXPECT_FALSE(v["ready"].boolean) << c.ini;
    EXPECT_EQ(v["error"].string, "not-ready") << c.ini;
    EXPECT_EQ(v["message"].string, c.says) << c.ini;
    EXPECT_EQ(v["exit_status"].number, 5) << c.ini;
  }
}

TEST(InkctlFailures, OutOfPaperStopsOnlyTheJobs) {
  Box box("[sim]\npaper = out\n");
  Result r = box.run({"status", "--json"});
  Value v;
  ASSERT_TRUE(jsontest::parse(r.out, &v)) << r.out;
  EXPECT_EQ(v["status_text"].string, "Out of paper");
  EXPECT_EQ(v["cartridge"].string, "colour");  // the detection passed: it knows the rest
  // ink and settings still answer: only the jobs need the paper.
  EXPECT_EQ(box.run({"ink"}).status, 0);
  Result clean = box.run({"clean"});
  EXPECT_EQ(clean.trace.find("a5 00 04 40 e0 0d 01"), std::string::npos) << clean.trace;
}

// A tessasim daemon that is gone once inkctl has connected: the port fails, and inkctl says
// why as the daemon's client found it, not only "Printer port error".
TEST(InkctlFailures, ADaemonThatGoesAwaySaysWhy) {
  Box box;
  const std::string socket = (box.root() / "gone.sock").string();
  std::string error;
  const int listener = sim::listen_unix(socket, &error);
  ASSERT_GE(listener, 0) << error;
  ctltest::Child child = box.start({"status", "--endpoint", "sim:" + socket});
  pollfd p{listener, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 30000), 1);
  const int served = accept(listener, nullptr, nullptr);
  close(listener);
  unlink(socket.c_str());
  close(served);
  Result r = child.finish();
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.err.find("inkctl: LPT1: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("tessasim at " + socket), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Printer port error"), std::string::npos) << r.err;
}

TEST(InkctlFailures, ABadCommandLineReachesNoPrinter) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{}, "a command is needed"},
      {{"print"}, "no command \"print\""},
      {{"status", "now"}, "usage: inkctl status"},
      {{"set", "quality"}, "usage: inkctl set SETTING VALUE"},
      {{"set", "speed", "fast"}, "no setting \"speed\"; the settings are: quality, "},
      {{"set", "quality", "superb"}, "quality: \"superb\" is no value; the values are: LQ, Draft"},
      {{"set", "font", "courier"}, "\"courier\" is the start of several values"},
      {{"set", "lines", "4"}, "lines takes a number from 5 to 128"},
      {{"set", "lines", "129"}, "lines takes a number from 5 to 128"},
      {{"set", "lines", "-60"}, "no option -6"},  // a word that begins with "-" is an option
      {{"set", "lines", "--", "-60"}, "lines takes a number from 5 to 128"},
      {{"set", "lines", "6O"}, "lines takes a number from 5 to 128"},
      {{"defaults", "office"}, "defaults: \"office\" is no value"},
      {{"align", "6"}, "align takes print or a pattern from 1 to 5"},
      {{"align", "1", "2"}, "usage: inkctl align [print|PATTERN]"},
      {{"status", "--port", "4"}, "--port takes 1, 2, 3 or LPT1, LPT2, LPT3"},
      {{"status", "--port", "LPT4"}, "--port takes 1, 2, 3 or LPT1, LPT2, LPT3"},
      {{"status", "--port", "lpt"}, "--port takes 1, 2, 3 or LPT1, LPT2, LPT3"},
      {{"status", "--port", "LPT 2"}, "--port takes 1, 2, 3 or LPT1, LPT2, LPT3"},
      {{"status", "--port", "COM2"}, "--port takes 1, 2, 3 or LPT1, LPT2, LPT3"},
      {{"status", "--port"}, "--port takes 1, 2, 3 or LPT1, LPT2, LPT3"},
      {{"status", "--endpoint", "lpt:/dev/lp0"}, "--endpoint takes auto, sim, sim:<socket>"},
      {{"watch", "--count", "0"}, "--count takes a number of reports from 1 on"},
      {{"status", "--count", "2"}, "--count is for watch"},
      {{"status", "--verbose"}, "no option --verbose"},
      {{"status", "-x"}, "no option -x"},
      {{"status", "-p"}, "--port takes 1, 2, 3"},
      {{"status", "--timeout", "0"}, "--timeout takes a number of seconds from 1 to 3600"},
      {{"status", "-t", "3601"}, "--timeout takes a number of seconds from 1 to 3600"},
      {{"watch", "--interval", "0"}, "--interval takes a number of seconds from 1 to 3600"},
      {{"watch", "-i", "1.5"}, "--interval takes a number of seconds from 1 to 3600"},
      {{"status", "-i", "5"}, "--interval is for watch"},
      {{"status", "-n", "5"}, "--count is for watch"},
      {{"status", "--warn", "1"}, "--warn is for check"},
  };
  for (const Case& c : cases) {
    Box box;
    Result r = box.run(c.args);
    EXPECT_EQ(r.status, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("(see inkctl --help)"), std::string::npos) << r.err;
    EXPECT_EQ(r.trace.find("bidi"), std::string::npos) << c.says << "\n" << r.trace;
  }
  // A value whose labels follow the printer's state is checked once they are known, and still
  // nothing is sent.
  Box box;
  Result r = box.run({"set", "top-margin", "0.25 inch", "--json"});
  EXPECT_EQ(r.status, 2);
  Value v;
  ASSERT_TRUE(jsontest::parse(r.out, &v)) << r.out;
  EXPECT_EQ(v["error"].string, "usage");
  EXPECT_EQ(r.trace.find("40 e0 e7 01"), std::string::npos) << r.trace;
}

// A printer that cannot be reached is "no printer" (above); settings that are wrong as they
// stand are a usage error, a state word the simulated printer does not know among them.
TEST(InkctlFailures, BadMachineSettingsAreAUsageError) {
  for (const char* ini : {"[lpt1\nendpoint = sim\n", "[sim]\npaper = sideways\n"}) {
    Box box(ini);
    Result r = box.run({"status"});
    EXPECT_EQ(r.status, 2) << ini;
    EXPECT_NE(r.err.find("inkctl: "), std::string::npos) << r.err;
    EXPECT_EQ(r.trace.find("bidi"), std::string::npos) << r.trace;
  }
}

}  // namespace
