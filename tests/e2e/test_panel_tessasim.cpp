// The panel against a tessasim daemon in another process behaves exactly as against the
// simulator in its own process.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <filesystem>

#include "sim/printer.h"
#include "sim/server.h"
#include "sim/unix_socket.h"
#include "sim/wire.h"
#include "tests/e2e/e2e_daemon.h"
#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;

using e2e::Daemon;

// The printer's state comes by the script on both sides, so that its status packets reach the
// panel on the same road: a daemon's --state words are said before any client has a port (each
// port starts as on a printer just switched on), the in-process printer's [sim] words on its one
// channel.
const char kScript[] =
    "sim ink 5 6 4 7\nwait 5000\nsnap ready.png\n"
    "sim paper out\nwait 3000\nsnap paper.png\n"
    "sim paper in\nwait 3000\nsnap back.png\n"
    "key Alt-X\n";

// Two runs left the same trace and the same snaps.
void expect_alike(const e2e::Disk& x_disk, const e2e::Run& x, const e2e::Disk& y_disk,
                  const e2e::Run& y, std::initializer_list<const char*> snaps) {
  EXPECT_EQ(x.trace, y.trace);
  for (const char* snap : snaps) {
    e2e::Image xi, yi;
    ASSERT_TRUE(e2e::read_png(x_disk.root() / snap, &xi)) << snap;
    ASSERT_TRUE(e2e::read_png(y_disk.root() / snap, &yi)) << snap;
    EXPECT_EQ(xi.pixels, yi.pixels) << snap;
  }
}

TEST(PanelTessasim, RunsAsAgainstTheInProcessSimulator) {
  e2e::Disk local, remote;
  e2e::Run a = local.run_panel(kScript);
  ASSERT_EQ(a.status, 0) << a.stderr_text;

  fs::path sock = remote.root() / "tessasim.sock";
  Daemon daemon(sock, "");
  ASSERT_TRUE(daemon.ready());
  ASSERT_TRUE(fs::exists(sock));
  e2e::Run b = remote.run_panel(kScript, "[lpt1]\nendpoint = sim:" + sock.string() + "\n");
  ASSERT_EQ(b.status, 0) << b.stderr_text;

  EXPECT_NE(a.trace.find("bidi1 write"), std::string::npos) << a.trace;
  EXPECT_NE(a.trace.find("bidi1 read a5 00 14 50 04 0c 00 01 00 00 05"), std::string::npos)
      << a.trace;  // the ink levels the script set
  expect_alike(local, a, remote, b, {"ready.png", "paper.png", "back.png"});
}

// A daemon with every place taken makes room for the panel: the client quiet for longest is
// let go, and the panel runs as against the in-process simulator.
TEST(PanelTessasim, AFullDaemonMakesRoomForThePanel) {
  e2e::Disk local, remote;
  e2e::Run a = local.run_panel(kScript);
  ASSERT_EQ(a.status, 0) << a.stderr_text;

  fs::path sock = remote.root() / "tessasim.sock";
  Daemon daemon(sock, "");
  ASSERT_TRUE(daemon.ready());
  std::vector<int> held;  // every place taken, each known to be served
  for (int i = 0; i < sim::Server::kMaxClients; ++i) {
    std::string error;
    int fd = sim::connect_unix(sock.string(), 5000, &error);
    ASSERT_GE(fd, 0) << error;
    held.push_back(fd);
    ASSERT_TRUE(sim::wire::send_frame(fd, sim::wire::Bytes{sim::wire::kStatusRegister}, 5000));
    sim::wire::Bytes reply;
    ASSERT_EQ(sim::wire::recv_frame(fd, &reply, 5000), sim::wire::Recv::ok);
    ASSERT_EQ(reply.at(0), sim::wire::kDone);
  }
  e2e::Run b = remote.run_panel(kScript, "[lpt1]\nendpoint = sim:" + sock.string() + "\n");
  ASSERT_EQ(b.status, 0) << b.stderr_text;
  expect_alike(local, a, remote, b, {"ready.png", "paper.png", "back.png"});
  EXPECT_EQ(b.stderr_text, "");

  // The first connection was the one let go; the others are still served.
  pollfd p{held[0], POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 5000), 1);
  uint8_t x;
  EXPECT_EQ(read(held[0], &x, 1), 0);
  for (size_t i = 1; i < held.size(); ++i) {
    ASSERT_TRUE(sim::wire::send_frame(held[i], sim::wire::Bytes{sim::wire::kStatusRegister}, 5000));
    sim::wire::Bytes reply;
    EXPECT_EQ(sim::wire::recv_frame(held[i], &reply, 5000), sim::wire::Recv::ok) << i;
  }
  for (int fd : held) close(fd);
}

// What the daemon cannot print to its output folder it says at once on standard error.
TEST(PanelTessasim, AnOutputFolderProblemIsSaidAtOnce) {
  e2e::Disk disk;
  const fs::path not_a_folder = disk.root() / "output";
  e2e::write_file(not_a_folder, "a file where the folder should be");
  fs::path sock = disk.root() / "tessasim.sock";
  Daemon daemon(sock, "cartridge black", {"--output", (not_a_folder / "jobs").string()});
  ASSERT_TRUE(daemon.ready());
  std::string error;
  auto printer = sim::connect_remote(sock.string(), &error);
  ASSERT_TRUE(printer) << error;
  const uint8_t self_test[] = {0xA5, 0x00, 0x07, 0x40, 0xE0, 0xE7, 0x01, 0x05, 0x08, 0xFF};
  ASSERT_TRUE(printer->channel_open());
  ASSERT_EQ(printer->channel_write(self_test, sizeof self_test), int(sizeof self_test));
  printer->channel_close();
  EXPECT_TRUE(daemon.says("tessasim: cannot write " + (not_a_folder / "jobs").string(), 30000))
      << daemon.said();
  std::string reply;
  ASSERT_TRUE(printer->control("jobs", &reply)) << reply;
  // Kept in memory all the same, with no file.
  EXPECT_EQ(reply.rfind("self-test ", 0), 0u) << reply;
  EXPECT_EQ(reply.find('/'), std::string::npos) << reply;
}

}  // namespace
