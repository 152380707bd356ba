// The handle services of interrupt 21h: files on the drives, registered character devices and
// the five standard handles, in a table of 20 handles as DOS keeps per program.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pc/dos/dos_impl.h"
#include "pc/machine.h"
#include "pc/runtime.h"

namespace pc {

namespace {

uint16_t from_errno(int e) {
  switch (e) {
    case ENOENT:
      return kErrFileNotFound;
    case ENOTDIR:
      return kErrPathNotFound;
    case EMFILE:
    case ENFILE:
      return kErrTooManyOpen;
    default:
      return kErrAccessDenied;
  }
}

int free_slot(const Dos::Impl& d) {
  for (int i = 0; i < kHandles; ++i)
    if (!d.handles[size_t(i)]) return i;
  return -1;
}

OpenFile* handle(Dos::Impl& d, uint16_t h) {
  return h < kHandles ? d.handles[h].get() : nullptr;
}

struct Call {
  Regs& r;
  void fail(uint16_t code) {
    r.cf = true;
    r.ax = code;
  }
};

// Opens a file, or with `create` makes it or cuts it to nothing; a create gives it the
// read-only attribute when `attrib` asks for it, and still hands back a handle for writing.
void open_or_create(Dos::Impl& d, Call c, const char* name, int access, bool create,
                    uint8_t attrib = 0) {
  if (!name) return c.fail(kErrPathNotFound);
  if (access > 2) return c.fail(kErrBadAccessCode);
  int slot = free_slot(d);
  if (slot < 0) return c.fail(kErrTooManyOpen);
  DosName n = resolve_name(d, name);
  if (n.error) return c.fail(n.error);
  auto of = std::make_shared<OpenFile>();
  of->access = access;
  if (!n.device.empty()) {
    of->kind = OpenKind::device;
    of->dev = (*d.find_device(n.device))();
    if (!of->dev) return c.fail(kErrAccessDenied);
  } else {
    if (n.is_dir) return c.fail(kErrAccessDenied);
    if (!create && !n.exists) return c.fail(kErrFileNotFound);
    if ((create || access != 0) && write_protected(d, n.drive)) return c.fail(kErrAccessDenied);
    if (n.exists && (n.attrib & kAttrReadOnly) && (create || access != 0))
      return c.fail(kErrAccessDenied);
    int flags = create ? (O_RDWR | O_CREAT | O_TRUNC)
                       : (access == 0   ? O_RDONLY
                          : access == 1 ? O_WRONLY
                                        : O_RDWR);
    // Non-blocking only for the open itself, so a FIFO cannot hang it; it is refused below.
    int fd = ::open(n.host.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return c.fail(from_errno(errno));
    of->fd = std::make_unique<HostFd>(fd);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return c.fail(kErrAccessDenied);
    if (create && (attrib & kAttrReadOnly) && ::fchmod(fd, st.st_mode & 07777 & ~0222) != 0)
      return c.fail(kErrAccessDenied);
    ::fcntl(fd, F_SETFL, 0);  // O_NONBLOCK is the only status flag the open set
    of->drive = n.drive;
  }
  d.handles[size_t(slot)] = std::move(of);
  c.r.ax = uint16_t(slot);
}

void read_handle(Dos::Impl&, Call c, OpenFile& f, void* buf) {
  uint16_t n = c.r.cx;
  if (f.access == 1) return c.fail(kErrAccessDenied);
  if (n && !buf) return c.fail(kErrGeneral);
  switch (f.kind) {
    case OpenKind::device: {
      int got = f.dev->read(static_cast<uint8_t*>(buf), n);
      if (got < 0) return c.fail(kErrGeneral);
      c.r.ax = uint16_t(got);
      return;
    }
    case OpenKind::file: {
      size_t done = 0;
      while (done < n) {
        ssize_t k = ::read(f.fd->get(), static_cast<uint8_t*>(buf) + done, n - done);
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) return c.fail(kErrAccessDenied);
        if (k == 0) break;
        done += size_t(k);
      }
      c.r.ax = uint16_t(done);
      return;
    }
    default:  // no console input here: end of file at once
      c.r.ax = 0;
      return;
  }
}

void write_handle(Dos::Impl& d, Call c, OpenFile& f, const void* buf) {
  uint16_t n = c.r.cx;
  if (f.access == 0) return c.fail(kErrAccessDenied);
  if (n && !buf) return c.fail(kErrGeneral);
  const auto* p = static_cast<const uint8_t*>(buf);
  switch (f.kind) {
    case OpenKind::device: {
      int put = f.dev->write(p, n);
      if (put < 0) return c.fail(kErrGeneral);
      c.r.ax = uint16_t(put);
      return;
    }
    case OpenKind::file: {
      int fd = f.fd->get();
      f.written = true;
      if (n == 0) {  // a write of nothing sets the file's end at the file pointer
        off_t pos = ::lseek(fd, 0, SEEK_CUR);
        if (pos < 0 || ::ftruncate(fd, pos) != 0) return c.fail(kErrAccessDenied);
        c.r.ax = 0;
        return;
      }
      DosDrive* drive = d.drive(f.drive);
      size_t room = n;
      if (drive && drive->quota >= 0 && (long long)room > drive->quota) room = size_t(drive->quota);
      size_t done = 0;
      while (done < room) {
        ssize_t k = ::write(fd, p + done, room - done);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) break;  // a full disk shows as a short count, as on DOS
        done += size_t(k);
      }
      if (drive && drive->quota >= 0) drive->quota -= (long long)done;
      c.r.ax = uint16_t(done);
      return;
    }
    case OpenKind::std_err:
      d.m.runtime().write_stderr(reinterpret_cast<const char*>(p), n);
      c.r.ax = n;
      return;
    case OpenKind::std_out: {
      size_t done = 0;
      while (done < n) {
        ssize_t k = ::write(1, p + done, n - done);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) break;
        done += size_t(k);
      }
      c.r.ax = n;
      return;
    }
    default:  // AUX and PRN lead nowhere here
      c.r.ax = n;
      return;
  }
}

// 68h: what was written reaches the disk before the call returns.
void commit_handle(Call c, OpenFile& f) {
  if (f.kind != OpenKind::file) return;
  int fd = f.fd->get();
  while (::fsync(fd) != 0)
    if (errno != EINTR) return c.fail(kErrGeneral);
}

void seek_handle(Call c, OpenFile& f) {
  uint8_t how = c.r.al();
  if (how > 2) return c.fail(kErrFunction);
  if (f.kind != OpenKind::file) {
    c.r.ax = c.r.dx = 0;
    return;
  }
  int fd = f.fd->get();
  long long off = int32_t(uint32_t(c.r.cx) << 16 | c.r.dx);
  long long base = 0;
  if (how == 1) base = ::lseek(fd, 0, SEEK_CUR);
  if (how == 2) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return c.fail(kErrSeek);
    base = st.st_size;
  }
  long long pos = base + off;
  if (base < 0 || pos < 0 || pos > 0xFFFFFFFFLL) return c.fail(kErrSeek);
  if (::lseek(fd, off_t(pos), SEEK_SET) < 0) return c.fail(kErrSeek);
  c.r.dx = uint16_t(pos >> 16);
  c.r.ax = uint16_t(pos & 0xFFFF);
}

void ioctl_handle(Call c, OpenFile& f, void* buf) {
  uint8_t fn = c.r.al();
  bool dev = f.kind == OpenKind::device;
  switch (fn) {
    case 0x00:
      if (dev) {
        c.r.dx = f.dev->get_info();
      } else if (f.kind == OpenKind::file) {
        c.r.dx = uint16_t((f.drive - 'A') | (f.written ? 0 : 0x40));
      } else {
        static const uint16_t kStd[] = {0x80D3, 0x80D3, 0x80D3, 0x80C0, 0xA8C0};
        c.r.dx = kStd[int(f.kind)];
      }
      c.r.ax = c.r.dx;
      return;
    case 0x01:
      if (f.kind == OpenKind::file) return c.fail(kErrFunction);
      if (dev && !f.dev->set_info(c.r.dx)) return c.fail(kErrFunction);
      return;
    case 0x02:
    case 0x03: {
      if (!dev) return c.fail(kErrFunction);
      if (c.r.cx && !buf) return c.fail(kErrGeneral);
      int n = fn == 0x02 ? f.dev->ioctl_read(static_cast<uint8_t*>(buf), c.r.cx)
                         : f.dev->ioctl_write(static_cast<const uint8_t*>(buf), c.r.cx);
      if (n < 0) return c.fail(kErrGeneral);
      c.r.ax = uint16_t(n);
      return;
    }
    default:
      return c.fail(kErrFunction);
  }
}

void delete_file(Dos::Impl& d, Call c, const char* name) {
  if (!name) return c.fail(kErrPathNotFound);
  DosName n = resolve_name(d, name);
  if (n.error) return c.fail(n.error);
  if (!n.device.empty() || n.is_dir) return c.fail(kErrAccessDenied);
  if (!n.exists) return c.fail(kErrFileNotFound);
  if ((n.attrib & kAttrReadOnly) || write_protected(d, n.drive)) return c.fail(kErrAccessDenied);
  if (::unlink(n.entry.c_str()) != 0) return c.fail(from_errno(errno));
}

void rename_file(Dos::Impl& d, Call c, const char* from, const char* to) {
  if (!from || !to) return c.fail(kErrPathNotFound);
  DosName a = resolve_name(d, from);
  if (a.error) return c.fail(a.error);
  DosName b = resolve_name(d, to);
  if (b.error) return c.fail(b.error);
  if (!a.device.empty() || !b.device.empty() || a.is_root) return c.fail(kErrAccessDenied);
  if (!a.exists) return c.fail(kErrFileNotFound);
  if (a.drive != b.drive) return c.fail(kErrNotSameDevice);
  // Nothing is renamed over, read-only or not; a read-only file itself may move, as DOS lets it.
  if (b.exists || write_protected(d, a.drive)) return c.fail(kErrAccessDenied);
  if (::rename(a.entry.c_str(), b.host.c_str()) != 0) return c.fail(from_errno(errno));
}

void make_dir(Dos::Impl& d, Call c, const char* name) {
  if (!name) return c.fail(kErrPathNotFound);
  DosName n = resolve_name(d, name);
  if (n.error) return c.fail(n.error);
  if (!n.device.empty() || n.exists || write_protected(d, n.drive)) return c.fail(kErrAccessDenied);
  if (::mkdir(n.host.c_str(), 0777) != 0) return c.fail(from_errno(errno));
}

void remove_dir(Dos::Impl& d, Call c, const char* name) {
  if (!name) return c.fail(kErrPathNotFound);
  DosName n = resolve_name(d, name);
  if (n.error) return c.fail(n.error);
  if (!n.device.empty() || !n.exists || !n.is_dir) return c.fail(kErrPathNotFound);
  if (n.is_root || write_protected(d, n.drive)) return c.fail(kErrAccessDenied);
  if (n.dos == d.drive(n.drive)->cwd) return c.fail(kErrCurrentDir);
  if (::rmdir(n.host.c_str()) != 0) return c.fail(kErrAccessDenied);
}

void attributes(Dos::Impl& d, Call c, const char* name) {
  if (!name) return c.fail(kErrPathNotFound);
  DosName n = resolve_name(d, name);
  if (n.error) return c.fail(n.error);
  if (!n.device.empty() || n.is_root) return c.fail(kErrFileNotFound);
  if (!n.exists) return c.fail(kErrFileNotFound);
  if (c.r.al() == 0x00) {
    c.r.cx = c.r.ax = n.attrib;
    return;
  }
  if (c.r.al() != 0x01) return c.fail(kErrFunction);
  if (n.is_dir || (c.r.cx & 0x18) || write_protected(d, n.drive)) return c.fail(kErrAccessDenied);
  struct stat st;
  if (::stat(n.host.c_str(), &st) != 0) return c.fail(kErrAccessDenied);
  mode_t mode = st.st_mode & 07777;
  mode = (c.r.cx & kAttrReadOnly) ? mode_t(mode & ~0222) : mode_t(mode | S_IWUSR);
  if (::chmod(n.host.c_str(), mode) != 0) return c.fail(kErrAccessDenied);
}

}  // namespace

void dos_file_service(Dos::Impl& d, Regs& r, void* dsdx, const void* esdi) {
  Call c{r};
  const char* name = static_cast<const char*>(dsdx);
  switch (r.ah()) {
    case 0x39:
      return make_dir(d, c, name);
    case 0x3A:
      return remove_dir(d, c, name);
    case 0x3C:
      if (r.cx & 0x18) return c.fail(kErrAccessDenied);  // no volume labels or directories
      return open_or_create(d, c, name, 2, true, uint8_t(r.cx));
    case 0x3D:
      return open_or_create(d, c, name, r.al() & 0x07, false);
    case 0x41:
      return delete_file(d, c, name);
    case 0x43:
      return attributes(d, c, name);
    case 0x56:
      return rename_file(d, c, name, static_cast<const char*>(esdi));
    default:
      break;
  }
  OpenFile* f = handle(d, r.bx);
  switch (r.ah()) {
    case 0x3E:
    case 0x3F:
    case 0x40:
    case 0x42:
    case 0x44:
    case 0x45:
    case 0x46:
    case 0x68:
      if (!f) return c.fail(kErrBadHandle);
      break;
    default:
      return c.fail(kErrFunction);
  }
  switch (r.ah()) {
    case 0x3E:
      d.handles[r.bx].reset();
      return;
    case 0x3F:
      return read_handle(d, c, *f, dsdx);
    case 0x40:
      return write_handle(d, c, *f, dsdx);
    case 0x42:
      return seek_handle(c, *f);
    case 0x44:
      return ioctl_handle(c, *f, dsdx);
    case 0x68:
      return commit_handle(c, *f);
    case 0x45: {
      int slot = free_slot(d);
      if (slot < 0) return c.fail(kErrTooManyOpen);
      d.handles[size_t(slot)] = d.handles[r.bx];
      r.ax = uint16_t(slot);
      return;
    }
    default: {  // 46h: CX becomes another name for BX, closing what CX was
      if (r.cx >= kHandles) return c.fail(kErrBadHandle);
      d.handles[r.cx] = d.handles[r.bx];
      return;
    }
  }
}

}  // namespace pc
