// A tessasim daemon as a child process of an end-to-end test.
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace e2e {

// Which tessasim program to start.
struct Program {
  std::string path;
};

// A tessasim daemon for the length of a test (or a benchmark). It is ready once it says it
// listens: its standard error is read until then, so nobody guesses how long start-up takes.
class Daemon {
 public:
#ifdef INK_BINARY_DIR
  // The tree's own daemon.
  Daemon(const std::filesystem::path& socket, const std::string& state,
         const std::vector<std::string>& more = {})
      : Daemon(Program{std::string(INK_BINARY_DIR) + "/sim/tessasim"}, socket, state, more) {}
#endif
  Daemon(const Program& program, const std::filesystem::path& socket, const std::string& state,
         const std::vector<std::string>& more = {}) {
    std::string exe = program.path;
    std::string sock = socket.string();
    std::vector<std::string> args = {exe, "--socket", sock};
    if (!state.empty()) args.insert(args.end(), {"--words", state});
    args.insert(args.end(), more.begin(), more.end());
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
    err_ = fds[0];  // kept open: a later message must not kill the daemon with SIGPIPE
    ready_ = pid_ > 0 && says("listening", 30000);
  }
  ~Daemon() {
    end(SIGTERM);
    if (err_ >= 0) close(err_);
  }
  Daemon(const Daemon&) = delete;
  Daemon& operator=(const Daemon&) = delete;

  bool ready() const {
    return ready_;
  }
  pid_t pid() const {
    return pid_;
  }
  // Ends it at once, as kill -9 does: no clean-up, its socket file left behind.
  void kill_hard() {
    end(SIGKILL);
  }

  // Reads its standard error until the words come, at most ms without a new byte.
  bool says(const std::string& words, int ms) {
    char buf[256];
    while (said_.find(words) == std::string::npos) {
      pollfd p{err_, POLLIN, 0};
      if (poll(&p, 1, ms) <= 0) return false;
      const ssize_t n = read(err_, buf, sizeof buf);
      if (n <= 0) return false;
      said_.append(buf, size_t(n));
    }
    return true;
  }
  const std::string& said() const {
    return said_;
  }

 private:
  void end(int sig) {
    if (pid_ <= 0) return;
    kill(pid_, sig);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  pid_t pid_ = -1;
  bool ready_ = false;
  int err_ = -1;
  std::string said_;
};

}  // namespace e2e
