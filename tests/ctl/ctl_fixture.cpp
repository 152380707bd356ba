#include "tests/ctl/ctl_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <regex>
#include <sstream>

#include "sim/printer.h"
#include "tests/support/trace_archive.h"

extern char** environ;

namespace ctltest {

namespace fs = std::filesystem;

namespace {

constexpr int kGuardMs = 30000;  // a child that says nothing this long has failed

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

std::string inkctl_path() {
  return std::string(INK_BINARY_DIR) + "/ctl/inkctl";
}

Child::Child(const std::vector<std::string>& args, const fs::path& folder,
             const std::string& inkpc_config, const std::string& out_path) {
  int out[2], err[2];
  if (pipe(out) != 0) return;
  if (pipe(err) != 0) {
    close(out[0]);
    close(out[1]);
    return;
  }
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("INKPC_CONFIG=", 0) != 0 &&
        std::string(*e).rfind("XDG_STATE_HOME=", 0) != 0)
      env.emplace_back(*e);
  env.push_back("INKPC_CONFIG=" + inkpc_config);
  // The simulated printer keeps its state in the folder, with the rest of the run.
  env.push_back("XDG_STATE_HOME=" + (folder / "state").string());
  std::vector<char*> envp, argv;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> a = args;
  for (std::string& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  if (out_path.empty())
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  else
    posix_spawn_file_actions_addopen(&fa, 1, out_path.c_str(), O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&fa, err[1], 2);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  posix_spawn_file_actions_addclose(&fa, err[0]);
  posix_spawn_file_actions_addchdir_np(&fa, folder.c_str());
  if (posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&fa);
  close(out[1]);
  close(err[1]);
  out_ = out[0];
  err_ = err[0];
}

Child::~Child() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
  if (err_ >= 0) close(err_);
}

bool Child::read_some(int ms) {
  pollfd p[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
  if (poll(p, 2, ms) <= 0) return false;
  bool got = false;
  char buf[4096];
  for (int i = 0; i < 2; ++i) {
    if (!(p[i].revents & (POLLIN | POLLHUP))) continue;
    const ssize_t n = read(p[i].fd, buf, sizeof buf);
    if (n <= 0) continue;
    (i == 0 ? out_text_ : err_text_).append(buf, size_t(n));
    got = true;
  }
  return got;
}

std::string Child::out_until(const std::string& text, int ms) {
  size_t at;
  while ((at = out_text_.find(text, out_taken_)) == std::string::npos)
    if (!read_some(ms)) return {};
  const size_t end = at + text.size();
  std::string piece = out_text_.substr(out_taken_, end - out_taken_);
  out_taken_ = end;
  return piece;
}

bool Child::err_holds(const std::string& text, int ms) {
  while (err_text_.find(text) == std::string::npos)
    if (!read_some(ms)) return false;
  return true;
}

void Child::signal(int sig) {
  if (pid_ > 0) kill(pid_, sig);
}

Result Child::finish() {
  Result r;
  while (read_some(kGuardMs)) {
  }
  if (pid_ > 0) {
    int st = 0;
    waitpid(pid_, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    pid_ = -1;
  }
  r.out = out_text_;
  r.err = err_text_;
  return r;
}

Box::Box(const std::string& extra_ini) {
  char tmpl[] = "/tmp/inkctl-test-XXXXXX";
  root_ = mkdtemp(tmpl);  // 0700, as a tessasim socket folder must be
  std::ofstream(root_ / "inkpc.ini") << "[lpt1]\nendpoint = sim\n"
                                     << "[clock]\nmode = virtual\n[trace]\nfile = trace.txt\n"
                                     << extra_ini;
}

Box::~Box() {
  std::error_code ec;
  fs::remove_all(root_, ec);
}

Child Box::start(const std::vector<std::string>& args, const std::string& out_path) const {
  std::vector<std::string> argv = {inkctl_path()};
  argv.insert(argv.end(), args.begin(), args.end());
  return Child(argv, root_, settings(), out_path);
}

Result Box::run(const std::vector<std::string>& args) const {
  std::error_code ec;
  fs::remove(root_ / "trace.txt", ec);
  Result r = start(args).finish();
  r.trace = trace();
  trace_archive::keep(r.trace);
  return r;
}

std::string Box::trace() const {
  return read_all(root_ / "trace.txt");
}

Daemon::Daemon(const Box& box, const std::string& state)
    : socket_((box.root() / "tessasim.sock").string()),
      child_({std::string(INK_BINARY_DIR) + "/sim/tessasim", "--socket", socket_, "--words", state},
             box.root(), box.settings()) {
  ready_ = child_.running() && child_.err_holds("listening", kGuardMs);
}

std::string Daemon::ctl(const std::string& words) const {
  std::string error, reply;
  auto printer = sim::connect_remote(socket_, &error);
  if (!printer) return error;
  printer->control(words, &reply);
  return reply;
}

std::string without_endpoint(const std::string& out) {
  static const std::regex kEndpoint("Endpoint: +[^\\n]*\\n|\"endpoint\":\"[^\"]*\",");
  return std::regex_replace(out, kEndpoint, "");
}

std::vector<std::string> lines_with(const std::string& trace, const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(trace);
  std::string line;
  while (std::getline(in, line))
    if (line.find(text) != std::string::npos) out.push_back(line);
  return out;
}

std::vector<std::string> wire(const std::string& trace, const std::string& what) {
  std::vector<std::string> out;
  std::istringstream in(trace);
  std::string line;
  const std::string key = " " + what + " ";
  while (std::getline(in, line)) {
    const size_t at = line.find(key);
    if (at != std::string::npos) out.push_back(line.substr(at + key.size()));
  }
  return out;
}

}  // namespace ctltest
