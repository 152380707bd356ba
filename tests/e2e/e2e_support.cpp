#include "tests/e2e/e2e_support.h"

#include "pc/frontend/png.h"
#include "tests/support/trace_archive.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_file(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

Disk::Disk() {
  static std::atomic<int> serial{0};
  root_ = fs::temp_directory_path() /
          ("inkdesk-e2e-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
  fs::remove_all(root_);
  fs::create_directories(root_);
  fs::copy(fs::path(INK_BINARY_DIR) / "stage" / "disk", root_ / "disk",
           fs::copy_options::recursive);
  fs::remove(panel_dir() / "inkpc.ini");
}

Disk::~Disk() {
  std::error_code ec;
  fs::remove_all(root_, ec);
}

Run Disk::run_panel(const std::string& script, const std::string& extra_ini) const {
  return run(panel_dir() / "inkdesk", script, extra_ini);
}

Run Disk::run(const fs::path& program, const std::string& script,
              const std::string& extra_ini) const {
  fs::path ini = root_ / "inkpc.ini";
  write_file(root_ / "script.txt", script);
  write_file(
      ini,
      "[lpt1]\nendpoint = sim\n[display]\nfrontend = headless\n[input]\nscript = script.txt\n"
      "[trace]\nfile = trace.txt\n[drive.C]\npath = disk/C\n"
      "[sim]\noutput = printer-output\n" +
          extra_ini);
  fs::path err = root_ / "stderr.txt";
  std::string exe = program.string();
  std::string env_cfg = "INKPC_CONFIG=" + ini.string();
  // The simulated printer keeps its state on the disk's folder, as the printer beside this PC.
  std::string env_state = "XDG_STATE_HOME=" + (root_ / "state").string();
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("INKPC_CONFIG=", 0) != 0 &&
        std::string(*e).rfind("XDG_STATE_HOME=", 0) != 0)
      envp.push_back(*e);
  envp.push_back(env_cfg.data());
  envp.push_back(env_state.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  char* argv[] = {exe.data(), nullptr};
  pid_t pid = -1;
  Run r;
  if (posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv, envp.data()) == 0) {
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }
  posix_spawn_file_actions_destroy(&fa);
  r.stderr_text = read_file(err);
  r.trace = read_file(root_ / "trace.txt");
  trace_archive::keep(r.trace);
  return r;
}

bool button_current(const Image& img, int button) {
  static const int kTop[4] = {100, 137, 174, 251};
  return img.at(243, kTop[button] + 5) == 0 && img.at(250, kTop[button]) == 0;
}

bool read_png(const fs::path& p, Image* out) {
  pc::Frame f;
  if (!pc::read_png(p.string(), &f)) return false;
  out->width = f.width;
  out->height = f.height;
  out->pixels = std::move(f.pixels);
  return true;
}

}  // namespace e2e
