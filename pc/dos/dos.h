#pragma once
// The emulated DOS: drive letters mapped to host folders, DOS paths resolved case-insensitively
// inside their drive's folder (never outside it), the handle services of interrupt 21h, and the
// character devices that drivers install.
#include <cstdint>
#include <memory>
#include <string>

#include "pc/dos/device.h"
#include "pc/services.h"
#include "pc/settings.h"

namespace pc {

class Machine;

class Dos {
 public:
  Dos(Machine& m, const Settings& s);
  ~Dos();

  // Whether every [drive.X] path of the settings names a host folder; false and *error (the
  // setting, its value quoted, and why) for the first that does not. A program is not started
  // on a machine that would lack a drive its settings give.
  static bool check_drives(const Settings& s, std::string* error);

  // dsdx stands for the call's DS:DX buffer (DS:SI for 47h), esdi for ES:DI (the new name of 56h).
  void int21(Regs& r, void* dsdx, const void* esdi = nullptr);

  // Drives from the settings ([drive.X] path, removable, free). 'C' by default when none given.
  bool has_drive(char letter) const;
  std::string drive_folder(char letter) const;  // host folder, "" when there is no such drive
  void add_drive(char letter, const std::string& host_folder, bool removable = false);
  char current_drive() const;
  void set_current_drive(char letter);  // ignored for a drive that does not exist
  // The current directory of a drive, as 47h gives it: "" for the root, "QX2740\SUB" below it.
  std::string current_dir(char letter) const;
  // Changes the current directory of the path's drive (not the current drive); 0 or a DOS error.
  uint16_t set_current_dir(const std::string& dospath);
  bool removable(char letter) const;

  // The free-space record of a drive, from its host file system or its `free` override. The
  // byte totals are 32-bit and match clusters x sectors x bytes.
  struct DiskFree {
    uint16_t sectors_per_cluster = 0, bytes_per_sector = 0;
    uint32_t free_clusters = 0, total_clusters = 0;
    uint32_t free_bytes = 0, total_bytes = 0;
  };
  bool disk_free(char letter, DiskFree* out) const;  // false for a missing drive

  // A drive that takes only `bytes` more bytes of file writes; after them its writes come back
  // short, as a full disk's do, and its free space shows what is left. -1 lifts the limit. Also
  // the [drive.X] quota setting.
  void set_quota(char letter, long long bytes);
  // Tests: the call of interrupt 21h function `ah` that comes after `skip` more calls of it
  // fails with access denied and does nothing (once). A negative skip disarms it.
  void fail_call_for_tests(uint8_t ah, int skip);

  // Resolves a DOS path to a host path inside its drive's folder. Existing components are matched
  // case-insensitively; missing ones keep the case given (upper-cased, as DOS would). Returns
  // false for a bad path: unknown drive, "..", or anything that would leave the drive's folder.
  bool resolve(const std::string& dospath, std::string* host) const;
  // The same with the DOS error code of a refusal (2 file not found only for a missing last
  // component; 3 path not found; 5 access denied for a link that leads outside the drive).
  bool resolve(const std::string& dospath, std::string* host, uint16_t* error) const;
  // The DOS path of a host file, from the first drive whose folder holds it ("" when none does).
  std::string dos_path_of(const std::string& host_path) const;
  // For host tools that place outside data on a drive (the unpacker): resolves like resolve(),
  // but refuses a device and any existing component that is a symbolic link, wherever it leads
  // (error 5), so that nothing written there can land anywhere else.
  struct Placement {
    std::string host;  // the entry itself; the new name (upper case) when it is missing
    bool exists = false;
    bool is_dir = false;
    bool read_only = false;  // an existing file DOS lets no one overwrite, cut or delete
  };
  bool resolve_for_writing(const std::string& dospath, Placement* out, uint16_t* error) const;

  // Character devices: a name ("BIDI1") that open finds whatever the directory part.
  void add_device(const std::string& name, DeviceFactory factory);
  bool has_device(const std::string& name) const;

  // The host descriptor behind a DOS handle (a file or a standard handle), -1 otherwise; for
  // handing redirected standard handles to a child program.
  int host_fd(int handle) const;

  struct Impl;
  Impl& impl() { return *impl_; }  // for the files of pc/dos

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace pc
