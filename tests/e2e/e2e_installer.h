// The installer's end-to-end runs start alike: the staged disks with a C: that holds only a
// plain AUTOEXEC.BAT and CONFIG.SYS, and the installer run from A:, the removable floppy.
#pragma once

#include <filesystem>
#include <string>

#include "tests/e2e/e2e_support.h"

namespace e2e_installer {

constexpr char kFloppy[] = "[drive.A]\npath = disk/A\nremovable = yes\n";
inline const std::string kAutoexec = "@ECHO OFF\r\nPATH C:\\DOS\r\nPROMPT $P$G\r\n";
inline const std::string kConfig = "FILES=20\r\nDEVICE=C:\\DOS\\HIMEM.SYS\r\n";

// Drive C: emptied but for the two start-up files.
inline void fresh_c(const e2e::Disk& disk) {
  std::filesystem::remove_all(disk.c());
  std::filesystem::create_directories(disk.c());
  e2e::write_file(disk.c() / "AUTOEXEC.BAT", kAutoexec);
  e2e::write_file(disk.c() / "CONFIG.SYS", kConfig);
}

inline std::filesystem::path floppy(const e2e::Disk& disk) {
  return disk.root() / "disk" / "A";
}

}  // namespace e2e_installer
