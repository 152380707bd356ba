// Running a child program, 4B00h and 4Dh. A DOS program name ("A:\PKUNZJR.COM") stands for the
// host executable of the same base name in that DOS folder, or, where the file there is a
// stand-in, for the installed program it names (pc/program_file.h). It is started directly
// (posix_spawn, the command tail split into an argument vector, so no shell ever reads it), with
// the parent's handles 0-2 as its standard descriptors and INKPC_CONFIG naming a settings file that
// holds the parent's drives, so that the child, an emulated-PC program itself, sees the same disks
// (a drive's quota as it stands then; what the child writes is not taken off the parent's).
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pc/dos/dos_impl.h"
#include "pc/machine.h"
#include "pc/program_file.h"
#include "pc/services.h"

extern char** environ;

namespace pc {

namespace {

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

// The command tail's words, as the C start-up code split them: blanks and tabs separate.
std::vector<std::string> words(std::string_view tail) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < tail.size()) {
    while (i < tail.size() && (tail[i] == ' ' || tail[i] == '\t')) ++i;
    size_t j = i;
    while (j < tail.size() && tail[j] != ' ' && tail[j] != '\t') ++j;
    if (j > i) out.emplace_back(tail.substr(i, j - i));
    i = j;
  }
  return out;
}

// A folder name that reads back as it stands from a settings line: no line break that could
// add lines of its own, no " #" that starts a comment, no blank at either end.
bool writable_value(const std::string& v) {
  return v.find_first_of("\r\n") == std::string::npos && v.find(" #") == std::string::npos &&
         !v.empty() && v.front() != ' ' && v.back() != ' ' && v.front() != '\t' && v.back() != '\t';
}

// A settings file for the child, removed when the child has ended; no path when it cannot be
// made.
class ChildSettings {
 public:
  explicit ChildSettings(const Dos::Impl& d) {
    const char* tmp = std::getenv("TMPDIR");
    path_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/inkpc-child-XXXXXX";
    int fd = ::mkstemp(path_.data());
    if (fd < 0) {
      path_.clear();
      return;
    }
    std::string text = "# The drives of the program that started this one\n";
    bool ok = true;
    for (int i = 0; i < 26; ++i) {
      const DosDrive& dr = d.drives[size_t(i)];
      if (!dr.present) continue;
      ok = ok && writable_value(dr.folder);
      text += std::string("[drive.") + char('A' + i) + "]\npath = " + dr.folder + "\n";
      text += std::string("removable = ") + (dr.removable ? "yes" : "no") + "\n";
      text += std::string("readonly = ") + (dr.read_only ? "yes" : "no") + "\n";
      if (dr.free_override >= 0) text += "free = " + std::to_string(dr.free_override) + "\n";
      if (dr.quota >= 0) text += "quota = " + std::to_string(dr.quota) + "\n";
    }
    const Settings& s = d.m.settings();
    if (s.has("memory", "free")) text += "[memory]\nfree = " + s.get("memory", "free") + "\n";
    const auto programs = s.section("programs");
    if (!programs.empty()) text += "[programs]\n";
    for (const auto& [name, host] : programs) {
      ok = ok && writable_value(host);
      text += name + " = " + host + "\n";
    }
    ok = ok && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
      ::unlink(path_.c_str());
      path_.clear();
    }
  }
  ~ChildSettings() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  ChildSettings(const ChildSettings&) = delete;
  ChildSettings& operator=(const ChildSettings&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The descriptor actions that give the child the parent's DOS handles 0-2. Each source is
// first copied above 2, so that handles naming each other's descriptors cannot clash.
class ChildFds {
 public:
  explicit ChildFds(const Dos& dos) {
    ::posix_spawn_file_actions_init(&fa_);
    for (int target = 0; target < 3; ++target) {
      int src = dos.host_fd(target);
      // No console input here: a child reads end of file, as the parent does.
      int copy = (target == 0 && src == 0) || src < 0 ? -1 : ::fcntl(src, F_DUPFD_CLOEXEC, 3);
      if (copy >= 0) {
        copies_.push_back(copy);
        ::posix_spawn_file_actions_adddup2(&fa_, copy, target);
      } else {
        ::posix_spawn_file_actions_addopen(&fa_, target, "/dev/null", target ? O_WRONLY : O_RDONLY,
                                           0);
      }
    }
  }
  ~ChildFds() {
    ::posix_spawn_file_actions_destroy(&fa_);
    for (int fd : copies_) ::close(fd);
  }
  ChildFds(const ChildFds&) = delete;
  ChildFds& operator=(const ChildFds&) = delete;
  const posix_spawn_file_actions_t* actions() const { return &fa_; }

 private:
  posix_spawn_file_actions_t fa_;
  std::vector<int> copies_;
};

uint16_t run_child(Dos::Impl& d, const std::string& host, std::vector<std::string> args) {
  ChildSettings settings(d);
  if (settings.path().empty()) return kErrGeneral;
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, "INKPC_CONFIG=", 13) != 0) env.emplace_back(*e);
  env.push_back("INKPC_CONFIG=" + settings.path());
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::fflush(nullptr);  // nothing the host side buffered may come out twice or late
  ChildFds fds(d.m.dos());
  pid_t pid = 0;
  int e = ::posix_spawn(&pid, host.c_str(), fds.actions(), nullptr, argv.data(), envp.data());
  if (e != 0) return e == ENOMEM ? kErrNoMemory : e == ENOENT ? kErrFileNotFound : kErrAccessDenied;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return kErrGeneral;
  d.child_status = WIFEXITED(status) ? uint16_t(WEXITSTATUS(status) & 0xFF) : uint16_t(0x0100);
  return 0;
}

void exec(Dos::Impl& d, Regs& r, const char* name, const ExecBlock* block) {
  auto fail = [&r](uint16_t code) {
    r.cf = true;
    r.ax = code;
  };
  if (r.al() != 0x00) return fail(kErrFunction);  // load without running, overlays: not here
  if (!name || !block) return fail(kErrFileNotFound);
  std::string dos = name;
  size_t dot = dos.rfind('.');
  size_t cut = dos.find_last_of("\\/:");
  std::string ext = dot == std::string::npos || (cut != std::string::npos && dot < cut)
                        ? std::string()
                        : upper(dos.substr(dot));
  if (ext != ".COM" && ext != ".EXE") return fail(kErrBadFormat);
  DosName n = resolve_name(d, dos.substr(0, dot));
  if (n.error) return fail(n.error);
  struct stat st;
  if (!n.device.empty() || !n.exists || n.is_dir || ::stat(n.host.c_str(), &st) != 0 ||
      !S_ISREG(st.st_mode))
    return fail(kErrFileNotFound);
  const std::string host = (st.st_mode & 0111) && ::access(n.host.c_str(), X_OK) == 0
                               ? n.host
                               : installed_program(d.m.settings(), dos);
  if (host.empty()) return fail(kErrFileNotFound);

  std::string tail;
  if (block->tail) {
    size_t len = block->tail[0];
    if (len > kExecMaxTail) return fail(kErrBadFormat);
    tail.assign(reinterpret_cast<const char*>(block->tail + 1), len);
    tail = tail.substr(0, tail.find('\r'));
  }
  std::vector<std::string> args = words(tail);
  args.insert(args.begin(), block->arg0 ? std::string(block->arg0) : dos);
  uint16_t err = run_child(d, host, std::move(args));
  if (err) fail(err);
}

}  // namespace

void dos_exec_service(Dos::Impl& d, Regs& r, void* dsdx, const void* esbx) {
  if (r.ah() == 0x4D) {
    r.ax = d.child_status;
    d.child_status = 0;  // DOS gives the code once
    return;
  }
  exec(d, r, static_cast<const char*>(dsdx), static_cast<const ExecBlock*>(esbx));
}

}  // namespace pc
