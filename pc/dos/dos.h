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

  void int21(Regs& r, void* dsdx);

  // Drives from the settings ([drive.X] path, removable, free). 'C' by default when none given.
  bool has_drive(char letter) const;
  std::string drive_folder(char letter) const;  // host folder, "" when there is no such drive
  void add_drive(char letter, const std::string& host_folder, bool removable = false);
  char current_drive() const;
  void set_current_drive(char letter);

  // Resolves a DOS path to a host path inside its drive's folder. Existing components are matched
  // case-insensitively; missing ones keep the case given (upper-cased, as DOS would). Returns
  // false for a bad path: unknown drive, "..", or anything that would leave the drive's folder.
  bool resolve(const std::string& dospath, std::string* host) const;
  // The DOS path of a host file, from the first drive whose folder holds it ("" when none does).
  std::string dos_path_of(const std::string& host_path) const;

  // Character devices: a name ("BIDI1") that open finds whatever the directory part.
  void add_device(const std::string& name, DeviceFactory factory);
  bool has_device(const std::string& name) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pc
