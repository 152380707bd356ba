// The daemon killed under the panel and two watchers, and started again on the same socket: each
// program finds the new daemon by itself, reads the restart packet its new port starts with, and
// shows the printer ready again within 5 seconds. The programs run on the real clock here, as a
// user's do: the panel's poll comes every 2 seconds of it. The test waits only on the programs'
// output and on changes of the panel's trace file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "tests/e2e/e2e_daemon.h"
#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int ms_until(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// inkctl watch --json on the real clock; its reports are read line by line.
class Watcher {
 public:
  Watcher(const fs::path& folder, const std::string& endpoint, const std::string& name) {
    const fs::path ini = folder / (name + ".ini");
    e2e::write_file(ini, "[clock]\nmode = real\n");
    std::string exe = std::string(INK_BINARY_DIR) + "/ctl/inkctl";
    std::string env_cfg = "INKPC_CONFIG=" + ini.string();
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("INKPC_CONFIG=", 0) != 0) envp.push_back(*e);
    envp.push_back(env_cfg.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {exe, "watch", "--json", "--endpoint", endpoint};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return;
    const std::string err = (folder / (name + ".err")).string();
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    if (posix_spawn(&pid_, exe.c_str(), &fa, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    out_ = out[0];
  }
  ~Watcher() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  Watcher(const Watcher&) = delete;
  Watcher& operator=(const Watcher&) = delete;

  // Reads reports until one whose status is (want_ready) or is not (!want_ready) 0; false when
  // none came by the deadline.
  bool reports(bool want_ready, Clock::time_point deadline) {
    for (;;) {
      size_t nl;
      while ((nl = text_.find('\n', taken_)) != std::string::npos) {
        const std::string line = text_.substr(taken_, nl - taken_);
        taken_ = nl + 1;
        const size_t at = line.find("\"status\":");
        if (at != std::string::npos && (std::atoi(line.c_str() + at + 9) == 0) == want_ready)
          return true;
      }
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, ms_until(deadline)) <= 0) return false;
      char buf[1024];
      const ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) return false;
      text_.append(buf, size_t(n));
    }
  }
  const std::string& said() const { return text_; }
  // SIGTERM ends a watch with status 0 once the exchange under way is over.
  int stop() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int st = 0;
    waitpid(pid_, &st, 0);
    pid_ = -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string text_;
  size_t taken_ = 0;
};

// The panel's trace file as it grows, followed through inotify.
class TraceTail {
 public:
  explicit TraceTail(fs::path file) : file_(std::move(file)) {
    fd_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd_ >= 0) inotify_add_watch(fd_, file_.parent_path().c_str(), IN_MODIFY | IN_CREATE);
  }
  ~TraceTail() {
    if (fd_ >= 0) close(fd_);
  }
  TraceTail(const TraceTail&) = delete;
  TraceTail& operator=(const TraceTail&) = delete;

  // Where the text first stands at or after `from`, once it is there; npos when it did not come
  // by the deadline.
  size_t find(const std::string& text, size_t from, Clock::time_point deadline) {
    for (;;) {
      const size_t at = e2e::read_file(file_).find(text, from);
      if (at != std::string::npos) return at;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, ms_until(deadline)) <= 0) return std::string::npos;
      char events[4096];
      while (read(fd_, events, sizeof events) > 0) {
      }
    }
  }

 private:
  fs::path file_;
  int fd_ = -1;
};

constexpr auto kGuard = std::chrono::seconds(15);  // a step that takes longer has failed
const std::string kRestartPacketRead = "bidi1 read a5 00 05 51 ff 01 00 00";

TEST(TessasimRestart, PanelAndTwoWatchersAreReadyAgainWithin5sOfTheRestart) {
  e2e::Disk disk;
  const fs::path sock = disk.root() / "tessasim.sock";
  const std::string endpoint = "sim:" + sock.string();
  auto daemon = std::make_unique<e2e::Daemon>(sock, "");
  ASSERT_TRUE(daemon->ready());

  e2e::Run panel_run;
  std::thread panel([&] {
    panel_run = disk.run_panel("wait 2000\nsnap ready.png\nwait 8000\nsnap end.png\nkey Alt-X\n",
                               "[clock]\nmode = real\n[lpt1]\nendpoint = " + endpoint + "\n");
  });
  struct Join {
    std::thread& t;
    ~Join() {
      if (t.joinable()) t.join();
    }
  } join{panel};
  TraceTail trace(disk.root() / "trace.txt");
  Watcher w1(disk.root(), endpoint, "watch1"), w2(disk.root(), endpoint, "watch2");

  // All three see the printer ready, then lose it.
  EXPECT_TRUE(w1.reports(true, Clock::now() + kGuard)) << w1.said();
  EXPECT_TRUE(w2.reports(true, Clock::now() + kGuard)) << w2.said();
  const size_t snapped = trace.find("snap ready.png", 0, Clock::now() + kGuard);
  ASSERT_NE(snapped, std::string::npos);
  daemon->kill_hard();
  EXPECT_TRUE(w1.reports(false, Clock::now() + kGuard)) << w1.said();
  EXPECT_TRUE(w2.reports(false, Clock::now() + kGuard)) << w2.said();
  const size_t lost = trace.find(" tone ", snapped, Clock::now() + kGuard);  // a new status shown
  ASSERT_NE(lost, std::string::npos);

  // Started again: ready again, the panel after reading the restart packet and detecting anew.
  const auto restarted = Clock::now();
  daemon = std::make_unique<e2e::Daemon>(sock, "");
  ASSERT_TRUE(daemon->ready());
  const auto deadline = restarted + std::chrono::seconds(5);
  EXPECT_TRUE(w1.reports(true, deadline)) << w1.said();
  EXPECT_TRUE(w2.reports(true, deadline)) << w2.said();
  const size_t restart = trace.find(kRestartPacketRead, lost, deadline);
  ASSERT_NE(restart, std::string::npos) << e2e::read_file(disk.root() / "trace.txt");
  const size_t selection = trace.find("bidi1 write a5 00 06 50 03 03 01 0f 0f", restart, deadline);
  EXPECT_NE(selection, std::string::npos);  // the whole detection, from its first step
  EXPECT_NE(trace.find(" tone ", selection, deadline), std::string::npos)
      << e2e::read_file(disk.root() / "trace.txt");

  EXPECT_EQ(w1.stop(), 0);
  EXPECT_EQ(w2.stop(), 0);
  panel.join();
  ASSERT_EQ(panel_run.status, 0) << panel_run.stderr_text;
  e2e::Image ready, end;
  ASSERT_TRUE(e2e::read_png(disk.root() / "ready.png", &ready));
  ASSERT_TRUE(e2e::read_png(disk.root() / "end.png", &end));
  EXPECT_EQ(ready.pixels, end.pixels);  // " Printer is Ready   " and the gauge, as at the start
}

}  // namespace
