// The panel against a tessasim daemon in another process behaves exactly as against the
// simulator in its own process.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/e2e/e2e_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class Daemon {
 public:
  Daemon(const fs::path& socket, const std::string& state) {
    std::string exe = std::string(INK_BINARY_DIR) + "/sim/tessasim";
    std::string sock = socket.string();
    std::vector<std::string> args = {exe, "--socket", sock, "--state", state};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
    for (int i = 0; i < 500 && pid_ > 0 && !fs::exists(socket); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~Daemon() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool running() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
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
  ASSERT_TRUE(daemon.running());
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
