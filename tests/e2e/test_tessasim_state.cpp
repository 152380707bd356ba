// tessasim --state FILE: the daemon's printer keeps its settings between runs, also when the
// daemon is killed, and a file it cannot read is said and kept aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "sim/printer.h"
#include "tests/e2e/e2e_daemon.h"
#include "tests/e2e/e2e_support.h"
#include "tests/sim/sim_helpers.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path path;
  Folder() {
    char tmpl[] = "/tmp/ink-tessasim-state-XXXXXX";
    path = mkdtemp(tmpl);  // 0700, as the socket's folder must be
  }
  ~Folder() { fs::remove_all(path); }
};

TEST(TessasimState, SettingsLastAcrossRunsOfTheDaemon) {
  Folder dir;
  const fs::path sock = dir.path / "sock", state = dir.path / "kept" / "printer.state";
  const auto a4 = simtest::hex("A5 00 07 40 E0 E7 01 00 31 1A");
  {
    e2e::Daemon d(sock, "", {"--state", state.string()});
    ASSERT_TRUE(d.ready()) << d.said();
    std::string err;
    auto p = sim::connect_remote(sock.string(), &err);
    ASSERT_TRUE(p) << err;
    simtest::command(*p, a4);
    ASSERT_EQ(simtest::ask(*p, simtest::kOptions).at(11), 0x1A);
    d.kill_hard();  // kept at the change, not at a clean end
  }
  e2e::Daemon d(sock, "", {"--state", state.string()});
  ASSERT_TRUE(d.ready()) << d.said();
  std::string err;
  auto p = sim::connect_remote(sock.string(), &err);
  ASSERT_TRUE(p) << err;
  EXPECT_EQ(simtest::ask(*p, simtest::kOptions).at(11), 0x1A);
}

TEST(TessasimState, AFileFromAnotherVersionIsSaidAndKeptAside) {
  Folder dir;
  const fs::path sock = dir.path / "sock", state = dir.path / "printer.state";
  std::ofstream(state) << "inkdesk printer state 99\npaper 26\n";
  e2e::Daemon d(sock, "", {"--state", state.string()});
  ASSERT_TRUE(d.ready()) << d.said();
  EXPECT_NE(
      d.said().find("tessasim: the kept state in " + state.string() + " is from another version"),
      std::string::npos)
      << d.said();
  EXPECT_EQ(e2e::read_file(dir.path / "printer.state.damaged"),
            "inkdesk printer state 99\npaper 26\n");
  std::string err;
  auto p = sim::connect_remote(sock.string(), &err);
  ASSERT_TRUE(p) << err;
  EXPECT_EQ(simtest::ask(*p, simtest::kOptions).at(11), 0x02);  // the factory's Letter
}

}  // namespace
