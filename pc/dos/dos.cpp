// The emulated DOS: drives and their current directories, devices, free space, and the
// interrupt 21h dispatch (the handle services live in dos_files.cpp).
#include "pc/dos/dos.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/dos/dos_impl.h"
#include "pc/machine.h"

namespace pc {

namespace {

char up(char c) {
  return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

int index_of(char letter) {
  char c = up(letter);
  return (c >= 'A' && c <= 'Z') ? c - 'A' : -1;
}

// Drive numbers of interrupt 21h: 0 the current drive, 1 A:, 2 B:, ...
char letter_of(Dos::Impl& d, uint8_t number) {
  return number == 0 ? d.cur : char('A' + number - 1);
}

// Why a host folder cannot hold a drive; "" when it can.
std::string folder_problem(const std::string& folder) {
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0)
    return errno == ENOENT ? "no such folder" : std::strerror(errno);
  return S_ISDIR(st.st_mode) ? "" : "a file, not a folder";
}

}  // namespace

HostFd::~HostFd() {
  if (fd_ >= 0) ::close(fd_);
}

DosDrive* Dos::Impl::drive(char letter) {
  int i = index_of(letter);
  return (i >= 0 && drives[size_t(i)].present) ? &drives[size_t(i)] : nullptr;
}

const DosDrive* Dos::Impl::drive(char letter) const {
  int i = index_of(letter);
  return (i >= 0 && drives[size_t(i)].present) ? &drives[size_t(i)] : nullptr;
}

const DeviceFactory* Dos::Impl::find_device(std::string_view upper_name) const {
  for (const auto& [name, factory] : devices)
    if (name == upper_name) return &factory;
  return nullptr;
}

Dos::Dos(Machine& m, const Settings& s) : impl_(std::make_unique<Impl>(m)) {
  for (char c = 'A'; c <= 'Z'; ++c) {
    std::string sec = std::string("drive.") + c;
    if (!s.has(sec, "path")) continue;
    std::string folder = s.path(sec, "path");
    std::string problem = folder_problem(folder);
    if (!problem.empty()) {  // check_drives refuses this before a program starts
      std::fprintf(stderr, "inkpc: drive %c: %s: %s; the drive is left out\n", c, folder.c_str(),
                   problem.c_str());
      continue;
    }
    add_drive(c, folder, s.get_bool(sec, "removable", false));
    impl_->drives[size_t(c - 'A')].read_only = s.get_bool(sec, "readonly", false);
    impl_->drives[size_t(c - 'A')].free_override = s.get_int(sec, "free", -1);
    impl_->drives[size_t(c - 'A')].quota = s.get_int(sec, "quota", -1);
  }
  impl_->cur = 'C';
  if (!has_drive('C'))
    for (char c = 'A'; c <= 'Z'; ++c)
      if (has_drive(c)) {
        impl_->cur = c;
        break;
      }
  auto& h = impl_->handles;
  const OpenKind std_kinds[] = {OpenKind::std_in, OpenKind::std_out, OpenKind::std_err,
                                OpenKind::std_aux, OpenKind::std_prn};
  for (size_t i = 0; i < 5; ++i) {
    h[i] = std::make_shared<OpenFile>();
    h[i]->kind = std_kinds[i];
  }
}

Dos::~Dos() = default;

bool Dos::check_drives(const Settings& s, std::string* error) {
  for (char c = 'a'; c <= 'z'; ++c) {
    std::string sec = std::string("drive.") + c;
    if (!s.has(sec, "path")) continue;
    std::string problem = folder_problem(s.path(sec, "path"));
    if (!problem.empty()) {
      if (error) *error = "[" + sec + "] path = " + quoted(s.get(sec, "path")) + ": " + problem;
      return false;
    }
  }
  return true;
}

bool Dos::has_drive(char letter) const {
  return impl_->drive(letter) != nullptr;
}

std::string Dos::drive_folder(char letter) const {
  const DosDrive* d = impl_->drive(letter);
  return d ? d->folder : std::string();
}

void Dos::add_drive(char letter, const std::string& host_folder, bool removable) {
  int i = index_of(letter);
  if (i < 0) return;
  char buf[PATH_MAX];
  DosDrive& d = impl_->drives[size_t(i)];
  d = DosDrive();
  if (!::realpath(host_folder.c_str(), buf)) return;
  d.present = true;
  d.folder = buf;
  d.removable = removable;
  if (!has_drive(impl_->cur)) impl_->cur = char('A' + i);
}

char Dos::current_drive() const {
  return impl_->cur;
}

void Dos::set_current_drive(char letter) {
  if (has_drive(letter)) impl_->cur = up(letter);
}

std::string Dos::current_dir(char letter) const {
  const DosDrive* d = impl_->drive(letter);
  return d ? d->cwd : std::string();
}

uint16_t Dos::set_current_dir(const std::string& dospath) {
  DosName n = resolve_name(*impl_, dospath);
  if (n.error) return n.error;
  if (!n.device.empty() || !n.exists || !n.is_dir) return kErrPathNotFound;
  impl_->drive(n.drive)->cwd = n.dos;
  return 0;
}

bool Dos::removable(char letter) const {
  const DosDrive* d = impl_->drive(letter);
  return d && d->removable;
}

bool Dos::disk_free(char letter, DiskFree* out) const {
  const DosDrive* d = impl_->drive(letter);
  if (!d) return false;
  unsigned long long free_b = 0, total_b = 0;
  struct statvfs vfs;
  if (::statvfs(d->folder.c_str(), &vfs) == 0) {
    free_b = (unsigned long long)vfs.f_bavail * vfs.f_frsize;
    total_b = (unsigned long long)vfs.f_blocks * vfs.f_frsize;
  }
  if (d->free_override >= 0) {
    free_b = (unsigned long long)d->free_override;
    if (total_b < free_b) total_b = free_b;
  }
  if (d->quota >= 0) free_b = std::min(free_b, (unsigned long long)d->quota);
  // The smallest cluster that keeps the disk within 65535 clusters, as FAT16 had it; beyond 2 GB
  // the totals stop there as DOS reported them.
  constexpr unsigned long long kBps = 512, kMaxClusters = 65535;
  unsigned long long spc = 1;
  while (spc < 64 && total_b / (spc * kBps) > kMaxClusters) spc *= 2;
  unsigned long long cluster = spc * kBps;
  unsigned long long free_c = std::min(free_b / cluster, kMaxClusters);
  unsigned long long total_c = std::min(total_b / cluster, kMaxClusters);
  out->sectors_per_cluster = uint16_t(spc);
  out->bytes_per_sector = uint16_t(kBps);
  out->free_clusters = uint32_t(free_c);
  out->total_clusters = uint32_t(total_c);
  out->free_bytes = uint32_t(free_c * cluster);
  out->total_bytes = uint32_t(total_c * cluster);
  return true;
}

void Dos::set_quota(char letter, long long bytes) {
  if (DosDrive* d = impl_->drive(letter)) d->quota = bytes < 0 ? -1 : bytes;
}

void Dos::fail_call_for_tests(uint8_t ah, int skip) {
  impl_->fail_ah = skip < 0 ? -1 : ah;
  impl_->fail_skip = skip;
}

void Dos::add_device(const std::string& name, DeviceFactory factory) {
  std::string n = name;
  for (char& c : n) c = up(c);
  for (auto& [have, f] : impl_->devices)
    if (have == n) {
      f = std::move(factory);
      return;
    }
  impl_->devices.emplace_back(n, std::move(factory));
}

bool Dos::has_device(const std::string& name) const {
  std::string n = name;
  for (char& c : n) c = up(c);
  return impl_->find_device(n) != nullptr;
}

int Dos::host_fd(int handle) const {
  if (handle < 0 || handle >= kHandles || !impl_->handles[size_t(handle)]) return -1;
  const OpenFile& f = *impl_->handles[size_t(handle)];
  switch (f.kind) {
    case OpenKind::file:
      return f.fd ? f.fd->get() : -1;
    case OpenKind::std_in:
      return 0;
    case OpenKind::std_out:
      return 1;
    case OpenKind::std_err:
      return 2;
    default:
      return -1;
  }
}

void Dos::int21(Regs& r, void* dsdx, const void* esdi) {
  Impl& d = *impl_;
  r.cf = false;
  auto fail = [&r](uint16_t code) {
    r.cf = true;
    r.ax = code;
  };
  if (r.ah() == d.fail_ah && d.fail_skip-- == 0) {
    d.fail_ah = -1;
    return fail(kErrAccessDenied);
  }
  if (!dos_drive_ready(d, r, dsdx)) return;
  switch (r.ah()) {
    case 0x0E: {  // select disk; AL = number of drive letters
      int i = r.dl();
      if (i < 26 && d.drives[size_t(i)].present) d.cur = char('A' + i);
      int last = 5;
      for (int k = 0; k < 26; ++k)
        if (d.drives[size_t(k)].present && k + 1 > last) last = k + 1;
      r.set_al(uint8_t(last));
      return;
    }
    case 0x19:
      r.set_al(uint8_t(d.cur - 'A'));
      return;
    case 0x36: {  // free space: AX sectors/cluster, BX free clusters, CX bytes/sector, DX total
      DiskFree f;
      if (!disk_free(letter_of(d, r.dl()), &f)) {
        r.ax = 0xFFFF;
        return;
      }
      r.ax = f.sectors_per_cluster;
      r.bx = uint16_t(f.free_clusters);
      r.cx = f.bytes_per_sector;
      r.dx = uint16_t(f.total_clusters);
      return;
    }
    case 0x3B: {
      if (!dsdx) return fail(kErrPathNotFound);
      uint16_t e = set_current_dir(static_cast<const char*>(dsdx));
      if (e) fail(e);
      return;
    }
    case 0x47: {  // DS:SI gets 64 bytes: the current directory without drive and first "\"
      char letter = letter_of(d, r.dl());
      if (!has_drive(letter) || !dsdx) return fail(kErrBadDrive);
      std::string cwd = current_dir(letter);
      std::snprintf(static_cast<char*>(dsdx), 64, "%s", cwd.c_str());
      r.ax = 0x0100;
      return;
    }
    case 0x44:
      if (r.al() == 0x08) {  // removable media: AX 0 removable, 1 fixed
        char letter = letter_of(d, r.bl());
        if (!has_drive(letter)) return fail(kErrBadDrive);
        r.ax = removable(letter) ? 0 : 1;
        return;
      }
      break;
    case 0x1A:
    case 0x4E:
    case 0x4F:
      return dos_find_service(d, r, dsdx);
    case 0x4B:
    case 0x4D:
      return dos_exec_service(d, r, dsdx, esdi);
    default:
      break;
  }
  dos_file_service(d, r, dsdx, esdi);
}

void int21(Regs& r, void* dsdx, const void* esdi) {
  current().dos().int21(r, dsdx, esdi);
}

}  // namespace pc
