// --timeout: whatever the printer does, a command ends by its bound with status 5 and names the
// reply that never came; within the bound nothing changes. On the virtual clock the bound is
// exact, so each case ends within a few milliseconds of it.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "sim/unix_socket.h"
#include "tests/ctl/ctl_fixture.h"

namespace {

using ctltest::Box;
using ctltest::Result;

// The machine time of a trace's last line ("20015 exit 5").
long end_ms(const std::string& trace) {
  const size_t at = trace.rfind('\n', trace.size() - 2);
  return std::stol(trace.substr(at == std::string::npos ? 0 : at + 1));
}

TEST(InkctlTimeout, ASilentPrinterEndsTheCommandAtItsBound) {
  struct Case {
    const char* ini;
    std::vector<std::string> args;
    long seconds;
    const char* reply;
  } cases[] = {
      // 46.8 s of tries without a bound, 20 s with the default one.
      {"[sim]\nmute = options\n", {"settings"}, 20, "options query"},
      {"[sim]\nmute = options\n", {"set", "paper", "a4", "-t", "3"}, 3, "options query"},
      {"[sim]\nmute = cartridge\n", {"status", "--timeout", "5"}, 5, "cartridge query"},
      {"[sim]\nmute = ink\n", {"clean", "--timeout=1"}, 1, "ink query"},
      {"[sim]\nmute = status-reports\n", {"ink", "-t1"}, 1, "status-report selection"},
  };
  for (const Case& c : cases) {
    Box box(c.ini);
    Result r = box.run(c.args);
    const std::string says = "inkctl: LPT1: no answer to the " + std::string(c.reply) + " within " +
                             std::to_string(c.seconds) + " s\n";
    EXPECT_EQ(r.status, 5) << c.args[0] << " " << r.err;
    EXPECT_EQ(r.err, says) << c.args[0];
    EXPECT_EQ(r.out, "");
    const long end = end_ms(r.trace);
    EXPECT_GE(end, c.seconds * 1000) << c.args[0];
    EXPECT_LE(end, c.seconds * 1000 + 100) << c.args[0];
    // Nothing is sent after the bound: the command the detection was to lead to never went.
    EXPECT_EQ(r.trace.find(" 40 e0 "), std::string::npos) << r.trace;

    std::vector<std::string> args = c.args;
    args.push_back("--json");
    const nlohmann::json j = nlohmann::json::parse(box.run(args).out);
    EXPECT_EQ(j["error"], "timeout");
    EXPECT_EQ(j["exit_status"], 5);
    EXPECT_EQ(j["endpoint"], "sim");
  }
}

// A bound the printer keeps within changes nothing: the same answer, the same bytes.
TEST(InkctlTimeout, WithinTheBoundNothingChanges) {
  for (const char* ini : {"", "[sim]\nmute = cartridge\n"}) {
    Box box(ini);
    Result plain = box.run({"status"});
    Result bound = box.run({"status", "-t", "3600"});
    EXPECT_EQ(plain.status, bound.status) << ini;
    EXPECT_EQ(plain.out, bound.out) << ini;
    EXPECT_EQ(plain.err, bound.err) << ini;
    EXPECT_EQ(plain.trace, bound.trace) << ini;
  }
  Box box("[sim]\nmute = cartridge\n");
  EXPECT_EQ(box.run({"status"}).status, 1);  // 14 s of tries: a Communication Error, in time
}

// A tessasim daemon that takes the connection and never answers, on the real clock: the wait
// for the daemon's own answer (2 s) is all the bound may overrun.
TEST(InkctlTimeout, APortThatNeverAnswers) {
  Box box;
  std::ofstream(box.settings()) << "[trace]\nfile = trace.txt\n";
  const std::string socket = (box.root() / "silent.sock").string();
  std::string error;
  const int listener = sim::listen_unix(socket, &error);
  ASSERT_GE(listener, 0) << error;
  const auto t0 = std::chrono::steady_clock::now();
  ctltest::Child child = box.start({"status", "-t", "1", "-e", "sim:" + socket});
  pollfd p{listener, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 30000), 1);
  const int taken = accept(listener, nullptr, nullptr);  // and never a byte back
  Result r = child.finish();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  close(taken);
  close(listener);
  EXPECT_EQ(r.status, 5) << r.err;
  EXPECT_NE(r.err.find("inkctl: LPT1: no answer to the connection test within 1 s (no answer "
                       "from tessasim at " +
                       socket + ")\n"),
            std::string::npos)
      << r.err;
  EXPECT_LT(seconds, 1 + 2 + 1.5);
}

// A watch bounds its start and each poll: a silent printer is reported as a communication
// error, and the poll tries it again, each time within the bound.
TEST(InkctlTimeout, AWatchGoesOnAfterItsBound) {
  Box box("[sim]\nmute = options\n");
  Result r = box.run({"watch", "-j", "-n", "1", "-t", "2"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "inkctl: LPT1: no answer to the options query within 2 s. Watching on.\n");
  const nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["status_text"], "Communication Error");
}

}  // namespace
