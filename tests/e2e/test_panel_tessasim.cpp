// The panel against a tessasim daemon in another process behaves exactly as against the
// simulator in its own process.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/e2e/e2e_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A tessasim daemon for the length of a test. It is ready once it says it listens: its
// standard error is read until then, so the test never guesses how long start-up takes.
class Daemon {
 public:
  Daemon(const fs::path& socket, const std::string& state) {
    std::string exe = std::string(INK_BINARY_DIR) + "/sim/tessasim";
    std::string sock = socket.string();
    std::vector<std::string> args = {exe, "--socket", sock, "--state", state};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    if (posix_spawn(&pid_, exe.c_str(), &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    std::string said;
    char buf[256];
    ssize_t n;
    while (pid_ > 0 && said.find("listening") == std::string::npos &&
           (n = read(fds[0], buf, sizeof buf)) > 0)
      said.append(buf, size_t(n));
    err_ = fds[0];  // kept open: a later message must not kill the daemon with SIGPIPE
    ready_ = said.find("listening") != std::string::npos;
  }
  ~Daemon() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (err_ >= 0) close(err_);
  }
  bool ready() const { return ready_; }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
  int err_ = -1;
};

const char kScript[] =
    "wait 5000\nsnap ready.png\n"
    "sim paper out\nwait 3000\nsnap paper.png\n"
    "sim paper in\nwait 3000\nsnap back.png\n"
    "key Alt-X\n";

TEST(PanelTessasim, RunsAsAgainstTheInProcessSimulator) {
  e2e::Disk local, remote;
  e2e::Run a = local.run_panel(kScript, "[sim]\ncartridge = colour\nink = 5 6 4 7\n");
  ASSERT_EQ(a.status, 0) << a.stderr_text;

  fs::path sock = remote.root() / "tessasim.sock";
  Daemon daemon(sock, "cartridge colour\nink 5 6 4 7");
  ASSERT_TRUE(daemon.ready());
  ASSERT_TRUE(fs::exists(sock));
  e2e::Run b = remote.run_panel(kScript, "[lpt1]\nendpoint = sim:" + sock.string() + "\n");
  ASSERT_EQ(b.status, 0) << b.stderr_text;

  EXPECT_NE(a.trace.find("bidi1 write"), std::string::npos) << a.trace;
  EXPECT_EQ(a.trace, b.trace);
  for (const char* snap : {"ready.png", "paper.png", "back.png"}) {
    e2e::Image x, y;
    ASSERT_TRUE(e2e::read_png(local.root() / snap, &x)) << snap;
    ASSERT_TRUE(e2e::read_png(remote.root() / snap, &y)) << snap;
    EXPECT_EQ(x.pixels, y.pixels) << snap;
  }
}

}  // namespace
