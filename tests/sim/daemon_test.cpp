// tessasim's server and the remote printer, in this process: the server runs on a thread.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "ink_version.h"
#include "sim/engine.h"
#include "sim/server.h"
#include "sim/unix_socket.h"
#include "sim/wire.h"
#include "tests/sim/daemon_fixture.h"
#include "tests/sim/sim_helpers.h"
#include "tests/support/scoped_env.h"

using namespace simtest;
namespace fs = std::filesystem;

namespace {

TEST(SimDaemon, RemotePrinterBehavesAsTheEngine) {
  PrivateDir dir;
  Daemon d(dir.socket());
  d.start();
  std::string error;
  auto remote = sim::connect_remote(dir.socket(), &error);
  ASSERT_TRUE(remote) << error;

  sim::Engine local;
  for (sim::Printer* p : {static_cast<sim::Printer*>(&local), remote.get()}) {
    EXPECT_EQ(drain(*p).size(), 8u);
    words(*p, "ink 5 2 7 4\ncartridge black");
    drain(*p);
    EXPECT_EQ(bios(*p), 0x90);
    command(*p, hex("A5 00 07 40 E0 E7 01 00 37 01"));
    const Bytes lines = hex("A5 00 08 40 E0 E7 01 05 07 00 80");
    for (uint8_t b : lines) p->forward(&b, 1);
  }
  EXPECT_EQ(ask(*remote, kOptions), ask(local, kOptions));
  EXPECT_EQ(ask(*remote, kInk), ask(local, kInk));
  EXPECT_EQ(ask(*remote, kCartridge), ask(local, kCartridge));
  uint8_t a[200], b[200];
  remote->channel_open();
  local.channel_open();
  const int na = remote->device_id(a, sizeof a);
  ASSERT_EQ(na, local.device_id(b, sizeof b));
  EXPECT_EQ(0, std::memcmp(a, b, static_cast<size_t>(na)));

  std::string reply;
  EXPECT_TRUE(remote->control("status", &reply));
  EXPECT_NE(reply.find("cartridge black"), std::string::npos);
  EXPECT_FALSE(remote->control("no such word", &reply));
  EXPECT_NE(reply.find("unknown"), std::string::npos);
  d.stop();
  EXPECT_EQ(d.engine.settings().lines, 0x80);
}

TEST(SimDaemon, SocketIsPrivate) {
  PrivateDir dir;
  Daemon d(dir.socket());
  struct stat st {};
  ASSERT_EQ(lstat(dir.socket().c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A second daemon on the same path is refused; so is a folder others can write, and a path
  // that is not a socket.
  std::string error;
  sim::Engine other;
  EXPECT_FALSE(sim::Server::listen(other, dir.socket(), &error));
  EXPECT_NE(error.find("already"), std::string::npos) << error;

  PrivateDir open_dir;
  chmod(open_dir.path.c_str(), 0777);
  EXPECT_FALSE(sim::Server::listen(other, open_dir.socket(), &error));
  EXPECT_NE(error.find("no one else can write"), std::string::npos) << error;

  PrivateDir file_dir;
  { std::ofstream(file_dir.socket()) << "x"; }
  EXPECT_FALSE(sim::Server::listen(other, file_dir.socket(), &error));
  EXPECT_TRUE(fs::exists(file_dir.socket()));  // left alone

  EXPECT_FALSE(sim::Server::listen(other, dir.path + "/" + std::string(120, 'x'), &error));
}

TEST(SimDaemon, StaleSocketIsReplacedAndRemovedAtEnd) {
  PrivateDir dir;
  { Daemon first(dir.socket()); }
  EXPECT_FALSE(fs::exists(dir.socket()));
  // A socket file nobody listens on, as a crashed daemon leaves it.
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strcpy(a.sun_path, dir.socket().c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  close(fd);
  Daemon second(dir.socket());
  second.start();
  std::string error;
  EXPECT_TRUE(sim::connect_remote(dir.socket(), &error)) << error;
}

TEST(SimDaemon, PeersOfAnotherUserAreRefused) {
  PrivateDir dir;
  Daemon d(dir.socket());
  d.server->set_peer_uid(geteuid() + 1);
  d.start();
  std::string error;
  auto remote = sim::connect_remote(dir.socket(), &error);
  ASSERT_TRUE(remote);  // the connect itself completes before the daemon looks at the peer
  EXPECT_FALSE(remote->channel_open());
  EXPECT_EQ(remote->channel_status(), 0x1000);
  d.stop();
  EXPECT_GE(d.server->refused_peers(), 1);
  EXPECT_TRUE(d.engine.received().empty());
}

TEST(SimDaemon, DeadDaemonIsAPortErrorNeverAHang) {
  PrivateDir dir;
  std::string error;
  EXPECT_FALSE(sim::connect_remote(dir.socket(), &error));
  EXPECT_FALSE(error.empty());

  auto d = std::make_unique<Daemon>(dir.socket());
  d->start();
  auto remote = sim::connect_remote(dir.socket(), &error);
  ASSERT_TRUE(remote) << error;
  EXPECT_TRUE(remote->channel_open());
  d.reset();  // the daemon goes away mid-exchange

  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 1000; ++i) {  // as many reads as the panel's longest wait
    uint8_t buf[100];
    EXPECT_EQ(remote->channel_read(buf, sizeof buf), 0);
  }
  EXPECT_FALSE(remote->channel_open());
  EXPECT_EQ(remote->channel_status(), 0x1000);
  EXPECT_EQ((remote->status_register() & 0xF8) ^ 0x48, 0x08);
  std::string reply;
  EXPECT_FALSE(remote->control("status", &reply));
  EXPECT_FALSE(reply.empty());
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));

  // It comes back: the client finds it again on its next call.
  Daemon again(dir.socket());
  again.start();
  EXPECT_TRUE(remote->channel_open());
  EXPECT_EQ(remote->channel_status(), 0x8002);  // its restart packet
}

TEST(SimDaemon, GarbageIsRefusedAndTheDaemonStaysUp) {
  PrivateDir dir;
  Daemon d(dir.socket());
  d.start();

  const std::vector<Bytes> bad = {
      hex("00 00 00 00"),              // empty body
      hex("00 00 00 01 63"),           // unknown operation
      hex("00 00 00 02 01 00"),        // status register with an argument
      hex("00 00 00 02 07 01"),        // read with half its argument
      hex("00 00 00 04 03 00 00 00"),  // open with arguments
      hex("7F FF FF FF 06"),           // far too long
      hex("00 01 00 20 06 01 02"),     // longer than allowed, body never sent
  };
  for (const Bytes& b : bad) {
    int fd = raw_connect(dir.socket());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::send(fd, b.data(), b.size(), MSG_NOSIGNAL), static_cast<ssize_t>(b.size()));
    sim::wire::Bytes reply;
    const sim::wire::Recv r = sim::wire::recv_frame(fd, &reply, 2000);
    if (r == sim::wire::Recv::ok) {
      EXPECT_EQ(reply.at(0), sim::wire::kRefused);
    }
    timeval tv{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    uint8_t x;
    EXPECT_EQ(recv(fd, &x, 1, 0), 0);  // and the connection is closed
    close(fd);
  }

  // Random bytes, and a client that sends half a frame and goes.
  std::mt19937 rng(2740);
  for (int i = 0; i < 200; ++i) {
    int fd = raw_connect(dir.socket());
    ASSERT_GE(fd, 0);
    Bytes junk(1 + rng() % 64);
    for (uint8_t& x : junk) x = static_cast<uint8_t>(rng());
    ::send(fd, junk.data(), junk.size(), MSG_NOSIGNAL);
    close(fd);
  }

  // The daemon still answers, at the first try: the junk connections it has not yet looked at
  // are all gone, so none of them holds a place the newcomer needs.
  std::string error;
  auto remote = sim::connect_remote(dir.socket(), &error);
  ASSERT_TRUE(remote) << error;
  EXPECT_EQ(ask(*remote, kOptions).size(), 26u) << remote->link_problem();
  d.stop();
  EXPECT_GE(d.server->refused_messages(), 6);
  EXPECT_EQ(d.server->made_room(), 0);
}

TEST(SimDaemon, DefaultSocketPath) {
  testsupport::Env runtime("XDG_RUNTIME_DIR", "/run/user/1234");
  EXPECT_EQ(sim::default_socket_path(), "/run/user/1234/tessasim/sock");
  const std::string fallback = "/tmp/tessasim-" + std::to_string(geteuid()) + "/sock";
  // A value that is no plain absolute folder counts as none.
  for (const char* bad : {"run/user/1234", "/run/user/../../tmp", "/run/user/1234\n"}) {
    setenv("XDG_RUNTIME_DIR", bad, 1);
    EXPECT_EQ(sim::default_socket_path(), fallback) << bad;
  }
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(sim::default_socket_path(), fallback);
}

}  // namespace

namespace {

// The ctl command of the built daemon against an in-process server.
TEST(SimDaemon, CtlCommandExitStatus) {
  const std::string exe = std::string(INK_BINARY_DIR) + "/sim/tessasim";
  if (!fs::exists(exe)) GTEST_SKIP() << "tessasim not built";
  PrivateDir dir;
  Daemon d(dir.socket());
  d.start();
  const std::string ctl = exe + " ctl --socket " + dir.socket() + " ";
  EXPECT_EQ(std::system((ctl + "paper out >/dev/null").c_str()), 0);
  EXPECT_NE(std::system((ctl + "paper sideways 2>/dev/null").c_str()), 0);
  EXPECT_NE(std::system((exe + " ctl --socket " + dir.path + "/none status 2>/dev/null").c_str()),
            0);
  d.stop();
  EXPECT_TRUE(d.engine.conditions().paper_out);
}

std::string output_of(const std::string& command, int* status) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[256];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  *status = pclose(p);
  return out;
}

TEST(SimDaemon, VersionAndHelpGoToStandardOutput) {
  const std::string exe = std::string(INK_BINARY_DIR) + "/sim/tessasim";
  if (!fs::exists(exe)) GTEST_SKIP() << "tessasim not built";
  int status = -1;
  EXPECT_EQ(output_of(exe + " --version 2>/dev/null", &status), "tessasim " INK_VERSION "\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output_of(exe + " ctl --version 2>/dev/null", &status), "tessasim " INK_VERSION "\n");
  const std::string help = output_of(exe + " --socket /nowhere/s --help 2>/dev/null", &status);
  EXPECT_EQ(status, 0);
  for (const char* part : {"Usage: tessasim", "--socket PATH", "--output DIR", "--state", "ctl",
                           "--version", "not-ready on|off"})
    EXPECT_NE(help.find(part), std::string::npos) << part;
  EXPECT_EQ(output_of(exe + " --bogus 2>&1", &status),
            "tessasim: unknown option: --bogus (tessasim --help lists the options)\n");
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

// Starts tessasim with fd as its descriptor 3 and the service manager's variables, LISTEN_PID
// naming tessasim itself (the shell's pid, which exec keeps) unless pid_word is given; stderr
// into err. The child's pid.
pid_t start_activated(int fd, const std::string& fds, const std::string& err,
                      const std::string& pid_word = "$$", const std::string& args = "") {
  const std::string exe = std::string(INK_BINARY_DIR) + "/sim/tessasim";
  const std::string script =
      "LISTEN_PID=" + pid_word + " LISTEN_FDS=" + fds + " exec " + exe + " " + args + " 2>" + err;
  const pid_t child = fork();
  if (child == 0) {
    if (fd != 3) {
      dup2(fd, 3);
      close(fd);
    }
    execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

int listening_socket(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strcpy(a.sun_path, path.c_str());
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 8) != 0) return -1;
  return fd;
}

// The printer answers on the socket; false after the wait.
bool answers(const std::string& path) {
  for (int i = 0; i < 200; ++i) {
    std::string error, reply;
    if (auto remote = sim::connect_remote(path, &error))
      if (remote->control("status", &reply)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

int ended(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Socket activation: tessasim serves the listening socket a service manager passes it, leaves
// the socket in place when it ends, and says what is wrong with a descriptor that is no such
// socket; variables meant for another process are not its own.
TEST(SimDaemon, ServesTheSocketAServiceManagerPasses) {
  if (!fs::exists(std::string(INK_BINARY_DIR) + "/sim/tessasim")) GTEST_SKIP() << "not built";
  PrivateDir dir;
  const std::string err = dir.path + "/err";
  const int fd = listening_socket(dir.socket());
  ASSERT_GE(fd, 0);
  pid_t child = start_activated(fd, "1", err, "$$", "--socket " + dir.path + "/unused");
  close(fd);
  EXPECT_TRUE(answers(dir.socket()));
  kill(child, SIGTERM);
  EXPECT_EQ(ended(child), 0);
  EXPECT_TRUE(fs::exists(dir.socket()));  // the manager's, left in place
  EXPECT_FALSE(fs::exists(dir.path + "/unused"));
  std::ifstream in(err);
  std::string said((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(said, "tessasim: listening on " + dir.socket() + " (the service manager's socket)\n");

  // Not a listening socket, or more than one: refused with a message.
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  for (const char* count : {"1", "2"}) {
    SCOPED_TRACE(count);
    child = start_activated(pipe_fds[0], count, err);
    EXPECT_EQ(ended(child), 1);
    std::ifstream e(err);
    std::string why((std::istreambuf_iterator<char>(e)), {});
    EXPECT_NE(why.find(*count == '1' ? "not a listening Unix stream socket" : "passed 2 sockets"),
              std::string::npos)
        << why;
  }
  close(pipe_fds[0]);
  close(pipe_fds[1]);

  // LISTEN_PID of another process: tessasim makes its own socket.
  PrivateDir own;
  child = start_activated(2, "1", err, "1", "--socket " + own.socket());
  EXPECT_TRUE(answers(own.socket()));
  kill(child, SIGTERM);
  EXPECT_EQ(ended(child), 0);
  EXPECT_FALSE(fs::exists(own.socket()));  // its own, removed
}

}  // namespace
