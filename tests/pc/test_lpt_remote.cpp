// A port whose endpoint is a tessasim daemon's socket.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "pc/lpt/lpt.h"
#include "pc/machine.h"
#include "sim/printer.h"
#include "sim/server.h"
#include "sim/unix_socket.h"

namespace {

TEST(LptRemote, PortTalksToTheDaemonAndKeepsItsState) {
  std::string dir = (std::filesystem::temp_directory_path() / "remote_XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  auto printer = sim::make_engine({});
  std::string err;
  auto server = sim::Server::listen(*printer, dir + "/sim.sock", &err);
  ASSERT_NE(server, nullptr) << err;
  std::thread serving([&] { server->run(); });
  {
    // [sim] is the in-process engine's starting state: the daemon keeps its own.
    pc::Machine m(pc::Settings::parse("[clock]\nmode = virtual\n[lpt2]\nendpoint = sim:" + dir +
                                      "/sim.sock\n[lpt1]\nendpoint = none\n[sim]\npaper = out\n"));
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
  server->stop();
  serving.join();
  server.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// "sim:" alone is the daemon's default socket, $XDG_RUNTIME_DIR/tessasim/sock, whose folder the
// daemon makes private.
TEST(LptRemote, SimAloneReachesTheDefaultSocket) {
  std::string dir = (std::filesystem::temp_directory_path() / "remote_XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const char* old = getenv("XDG_RUNTIME_DIR");
  const std::string saved = old ? old : "";
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  auto printer = sim::make_engine({});
  std::string err;
  auto server = sim::Server::listen(*printer, sim::default_socket_path(), &err);
  ASSERT_NE(server, nullptr) << err;
  EXPECT_EQ(server->path(), dir + "/tessasim/sock");
  EXPECT_EQ(std::filesystem::status(dir + "/tessasim").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  std::thread serving([&] { server->run(); });
  ASSERT_TRUE(printer->control("paper out", &err)) << err;
  {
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
  server->stop();
  serving.join();
  server.reset();
  if (old)
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
  std::filesystem::remove_all(dir);
}

}  // namespace
