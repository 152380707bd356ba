// A port whose endpoint is a tessasim daemon's socket.
#include <gtest/gtest.h>

#include <filesystem>

#include "pc/lpt/lpt.h"
#include "pc/machine.h"
#include "sim/unix_socket.h"
#include "tests/sim/daemon_fixture.h"
#include "tests/support/scoped_env.h"

namespace {

TEST(LptRemote, PortTalksToTheDaemonAndKeepsItsState) {
  simtest::PrivateDir dir;
  simtest::Daemon daemon(dir.socket());
  daemon.start();
  // [sim] is the in-process engine's starting state: the daemon keeps its own.
  pc::Machine m(
      pc::Settings::parse("[clock]\nmode = virtual\n[lpt2]\nendpoint = sim:" + dir.socket() +
                          "\n[lpt1]\nendpoint = none\n[sim]\npaper = out\n"));
  pc::CurrentMachine use(m);
  EXPECT_EQ(m.lpt().setup_errors(), "");
  pc::Regs r;
  r.ax = 0x0200;
  r.dx = 1;
  pc::int17(r);
  EXPECT_EQ(r.ah(), 0x90);
  std::string reply;
  ASSERT_TRUE(m.lpt().control("paper out", &reply)) << reply;
  r.ax = 0x0200;
  pc::int17(r);
  EXPECT_EQ(r.ah(), 0x38);
}

// "sim:" alone is the daemon's default socket, $XDG_RUNTIME_DIR/tessasim/sock, whose folder the
// daemon makes private.
TEST(LptRemote, SimAloneReachesTheDefaultSocket) {
  simtest::PrivateDir dir;
  testsupport::Env runtime("XDG_RUNTIME_DIR", dir.path);
  simtest::Daemon daemon(sim::default_socket_path());
  EXPECT_EQ(daemon.server->path(), dir.path + "/tessasim/sock");
  EXPECT_EQ(
      std::filesystem::status(dir.path + "/tessasim").permissions() & std::filesystem::perms::all,
      std::filesystem::perms::owner_all);
  daemon.start();
  std::string err;
  ASSERT_TRUE(daemon.engine.control("paper out", &err)) << err;
  pc::Settings s = pc::Settings::parse("[clock]\nmode = virtual\n[lpt1]\nendpoint = sim:\n");
  ASSERT_TRUE(s.check(&err)) << err;
  pc::Machine m(s);
  pc::CurrentMachine use(m);
  EXPECT_EQ(m.lpt().setup_errors(), "");
  pc::Regs r;
  r.ax = 0x0200;
  pc::int17(r);
  EXPECT_EQ(r.ah(), 0x38);  // the daemon's printer, out of paper
}

}  // namespace
