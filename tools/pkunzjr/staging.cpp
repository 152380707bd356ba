// Temporaries made exclusively beside their final places, put in place all at once or removed.
#include "tools/pkunzjr/staging.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pc/dos/dos.h"
#include "pc/services.h"

namespace pkunzjr {

namespace {

// Names tried in one folder before giving up: far more than an archive of 4096 entries and a
// folder of DOS's size can take from them.
constexpr unsigned kTempNames = 0x10000;

pc::Regs dos_call(pc::Dos& dos, uint16_t ax, char* name, uint16_t cx = 0, uint16_t bx = 0) {
  pc::Regs r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  dos.int21(r, name);
  return r;
}

}  // namespace

bool Staging::make_folders(const std::string& full, bool want_last, std::string* why) {
  for (size_t cut = full.find('\\', 3);; cut = full.find('\\', cut + 1)) {
    bool last = cut == std::string::npos;
    if (last && !want_last) return true;
    pc::Dos::Placement p;
    uint16_t err = 0;
    if (!dos_.resolve_for_writing(full.substr(0, cut), &p, &err)) {
      *why = "cannot be placed in the target";
      return false;
    }
    if (p.exists && !p.is_dir) {
      *why = "a file stands where a folder must be";
      return false;
    }
    if (!p.exists) {
      if (::mkdir(p.host.c_str(), 0777) != 0) {
        *why = std::string("cannot make the folder: ") + std::strerror(errno);
        return false;
      }
      folders_.push_back(p.host);
    }
    if (last) return true;
  }
}

bool Staging::open(const std::string& final_dos, std::string* why) {
  const std::string folder = final_dos.substr(0, final_dos.rfind('\\'));
  for (unsigned tries = 0; tries < kTempNames; ++tries) {
    char name[16];
    std::snprintf(name, sizeof name, "\\UNZ%05X.$$$", serial_++ & 0xFFFFFu);
    std::string dos = folder + name;
    if (reserved_.count(dos)) continue;
    pc::Dos::Placement p;
    uint16_t err = 0;
    if (!dos_.resolve_for_writing(dos, &p, &err)) break;
    if (p.exists) continue;
    int fd = ::open(p.host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) break;
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!known) {
      ::unlink(p.host.c_str());  // made just now, by the exclusive create
      break;
    }
    open_ = Made{p.host, st.st_dev, st.st_ino};
    pc::Regs r = dos_call(dos_, 0x3D01, dos.data());  // open for writing
    if (r.cf) {
      remove_own(open_);
      open_ = Made();
      break;
    }
    handle_ = r.ax;
    return true;
  }
  *why = "cannot write in the folder";
  return false;
}

bool Staging::write(const char* p, size_t n) {
  while (n > 0) {
    uint16_t chunk = uint16_t(n < 0x8000 ? n : 0x8000);
    pc::Regs r = dos_call(dos_, 0x4000, const_cast<char*>(p), chunk, uint16_t(handle_));
    if (r.cf || r.ax != chunk) return false;
    p += chunk;
    n -= chunk;
  }
  return true;
}

void Staging::close_handle() {
  if (handle_ < 0) return;
  dos_call(dos_, 0x3E00, nullptr, 0, uint16_t(handle_));
  handle_ = -1;
}

bool Staging::close(const std::string& final_host, bool executable, size_t tag, std::string* why) {
  bool ok = !dos_call(dos_, 0x3E00, nullptr, 0, uint16_t(handle_)).cf;
  handle_ = -1;
  staged_.push_back(Staged{open_, final_host, executable, tag});
  open_ = Made();
  if (!ok) *why = "write failed: the drive refuses to close the file";
  return ok;
}

bool Staging::commit(const std::function<void(size_t)>& done, size_t* failed, std::string* why) {
  mode_t mask = ::umask(0);
  ::umask(mask);
  size_t put = 0;
  for (; put < staged_.size(); ++put) {
    const Staged& s = staged_[put];
    if (::chmod(s.temp.host.c_str(), (s.executable ? 0777 : 0666) & ~mask) != 0 ||
        ::rename(s.temp.host.c_str(), s.final_host.c_str()) != 0) {
      *failed = s.tag;
      *why = std::string("cannot put the file in place: ") + std::strerror(errno);
      break;
    }
    done(s.tag);
  }
  staged_.erase(staged_.begin(), staged_.begin() + std::ptrdiff_t(put));
  if (!staged_.empty()) return false;
  folders_.clear();
  return true;
}

void Staging::remove_own(const Made& m) {
  struct stat st;
  if (::lstat(m.host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == m.dev &&
      st.st_ino == m.ino)
    ::unlink(m.host.c_str());
}

void Staging::discard() {
  close_handle();
  if (!open_.host.empty()) remove_own(open_);
  open_ = Made();
  for (auto it = staged_.rbegin(); it != staged_.rend(); ++it) remove_own(it->temp);
  staged_.clear();
  for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) ::rmdir(it->c_str());
  folders_.clear();
}

}  // namespace pkunzjr
