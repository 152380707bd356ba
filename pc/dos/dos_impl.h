#pragma once
// The emulated DOS's inner state, shared by the files of pc/dos only.
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/dos/crt_file.h"
#include "pc/dos/device.h"
#include "pc/dos/dos.h"
#include "pc/dos/names.h"

namespace pc {

// DOS error codes as interrupt 21h returns them in AX.
enum DosError : uint16_t {
  kErrFunction = 0x01,
  kErrFileNotFound = 0x02,
  kErrPathNotFound = 0x03,
  kErrTooManyOpen = 0x04,
  kErrAccessDenied = 0x05,
  kErrBadHandle = 0x06,
  kErrNoMemory = 0x08,
  kErrBadFormat = 0x0B,
  kErrBadAccessCode = 0x0C,
  kErrBadDrive = 0x0F,
  kErrCurrentDir = 0x10,
  kErrNotSameDevice = 0x11,
  kErrNotReady = 0x15,
  kErrSeek = 0x19,
  kErrGeneral = 0x1F,
};

// Attribute bits of a directory entry. DOS's read-only bit stands for a host entry without its
// owner's write bit; it is read from the mode itself, since a program run as root would write
// through the permission and DOS refuses the write whoever asks.
constexpr uint8_t kAttrReadOnly = 0x01, kAttrDirectory = 0x10, kAttrArchive = 0x20;
inline uint8_t attributes_of(mode_t st_mode) {
  uint8_t a = S_ISDIR(st_mode) ? kAttrDirectory : kAttrArchive;
  return (st_mode & S_IWUSR) ? a : uint8_t(a | kAttrReadOnly);
}

struct DosDrive {
  bool present = false;
  std::string folder;  // canonical host folder
  bool removable = false;
  bool read_only = false;  // write-protected: nothing on it is made, changed or removed
  long long free_override = -1;
  long long quota = -1;  // bytes of file writes the drive still takes; -1 without a limit
  std::string cwd;       // upper-case DOS directory below the root, "" or "QX2740\SUB"
};

// A host file descriptor that closes itself.
class HostFd {
 public:
  explicit HostFd(int fd = -1) : fd_(fd) {}
  ~HostFd();
  HostFd(const HostFd&) = delete;
  HostFd& operator=(const HostFd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

enum class OpenKind { std_in, std_out, std_err, std_aux, std_prn, file, device };

// One open file; handles made by duplication share it (and so share the file position).
struct OpenFile {
  OpenKind kind = OpenKind::file;
  int access = 2;  // 0 read, 1 write, 2 both
  char drive = 'C';
  bool written = false;
  std::unique_ptr<HostFd> fd;
  std::unique_ptr<DeviceHandle> dev;
};

// The outcome of resolving one DOS path.
struct DosName {
  uint16_t error = 0;  // 0, or the DOS error code that refuses the path
  char drive = 'C';
  std::string host;   // the host path (symbolic links resolved); the new name when missing
  std::string entry;  // the last component's own directory entry (a link itself, not its target)
  bool exists = false;
  bool is_dir = false;
  bool is_root = false;
  uint8_t attrib = 0;     // an existing entry's attribute bits
  bool via_link = false;  // a component below the root is a symbolic link
  std::string device;     // the registered device the name stands for, when it does
  std::string dos;        // the DOS path below the root, "QX2740\INKDESK.CFG" ("" for the root)
};

constexpr int kHandles = 20;
constexpr int kStreams = 20;

struct Dos::Impl {
  explicit Impl(Machine& machine) : m(machine) {}
  Machine& m;
  std::array<DosDrive, 26> drives;
  char cur = 'C';
  std::array<std::shared_ptr<OpenFile>, kHandles> handles;
  std::vector<std::pair<std::string, DeviceFactory>> devices;  // names in upper case
  std::array<crt::File, kStreams> streams{};
  // The disk transfer area (1Ah) and the search that 4Eh started and 4Fh goes on with.
  uint8_t* dta = nullptr;
  std::array<uint8_t, 128> default_dta{};
  std::vector<std::pair<std::string, std::string>> found;  // host path, DOS name; name order
  size_t found_next = 0;
  // The last child program's return code for 4Dh (dos_exec.cpp).
  uint16_t child_status = 0;
  // The critical-error handler, and the answer hardresume() gave inside it (dos_critical.cpp).
  CriticalHandler critical = nullptr;
  int critical_answer = -1;
  // A test's failing call: the call of function fail_ah that comes after fail_skip more of them
  // fails (-1: none).
  int fail_ah = -1, fail_skip = 0;

  DosDrive* drive(char letter);
  const DosDrive* drive(char letter) const;
  const DeviceFactory* find_device(std::string_view upper_name) const;
};

// Whether a change on the drive must be refused: a write-protected disk.
inline bool write_protected(const Dos::Impl& d, char drive) {
  const DosDrive* dr = d.drive(drive);
  return dr && dr->read_only;
}

// Path handling (dos_path.cpp; the name rules in names.h).
DosName resolve_name(const Dos::Impl& d, std::string_view dospath);
// The registered device a path names (upper case), or "".
std::string device_named(const Dos::Impl& d, std::string_view dospath);

// Directory search, 1Ah/4Eh/4Fh (dos_find.cpp).
void dos_find_service(Dos::Impl& d, Regs& r, void* dsdx);

// Child programs, 4Bh/4Dh (dos_exec.cpp).
void dos_exec_service(Dos::Impl& d, Regs& r, void* dsdx, const void* esbx);

// Before a call that needs a drive's medium: while the drive is not ready, asks the
// critical-error handler what to do. False when the call must fail; r then holds its result.
bool dos_drive_ready(Dos::Impl& d, Regs& r, const void* dsdx);

// Handle services (dos_files.cpp).
void dos_file_service(Dos::Impl& d, Regs& r, void* dsdx, const void* esdi);

}  // namespace pc
