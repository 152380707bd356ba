// Fuzz target: any bytes as AUTOEXEC.BAT and as CONFIG.SYS. Both edits must succeed, keep the old
// bytes as the backup, leave a CONFIG.SYS with exactly one driver line, and change nothing more
// when they run a second time.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/drive_machine.h"
#include "installer/startup_files.h"
#include "installer/startup_lines.h"
#include "pc/dos/crt.h"
#include "pc/dos/host_dir.h"
#include "pc/machine.h"
#include "pc/runtime.h"

namespace fuzz_startup {

namespace {

fuzz_support::DriveMachine& box() {
  static fuzz_support::DriveMachine b("startup");
  return b;
}

std::string bytes_of(const std::filesystem::path& p) {
  return fuzz_support::file_bytes(p.string());
}

// Lines that load the driver, as DOS reads the file (as text, up to a Ctrl-Z).
int driver_lines(const char* dospath) {
  pc::crt::File* f = pc::crt::fopen(dospath, "r");
  if (!f) return -1;
  int count = 0;
  std::string line;
  for (int c = 0; c != pc::crt::kEOF;) {
    c = pc::crt::fgetc(f);
    if (c != pc::crt::kEOF) line += char(c);
    if (c == '\n' || (c == pc::crt::kEOF && !line.empty())) {
      count += inst::is_old_driver(inst::test_form(line));
      line.clear();
    }
  }
  pc::crt::fclose(f);
  return count;
}

}  // namespace

// One input; false when a property does not hold.
bool one(const uint8_t* data, size_t size) {
  const std::filesystem::path& c = box().root();
  // What the edits left (the files and their backups) goes; QX2740 stays.
  std::vector<std::string> left;
  pc::for_each_entry(c.string(), [&](std::string_view name) {
    if (name != "QX2740") left.emplace_back(name);
  });
  std::error_code ec;
  for (const std::string& name : left) std::filesystem::remove_all(c / name, ec);
  const std::string input(reinterpret_cast<const char*>(data), size);
  for (const char* name : {"AUTOEXEC.BAT", "CONFIG.SYS"})
    fuzz_support::put_file((c / name).string(), data, size);

  pc::Machine& m = box().machine();
  pc::CurrentMachine use(m);
  if (inst::add_autoexec("C:\\QX2740", "C:\\") != 0) return false;
  if (inst::add_config("C:\\QX2740", "C:\\") != 0) return false;
  if (bytes_of(c / "AUTOEXEC.BAK") != input || bytes_of(c / "CONFIG.BAK") != input) return false;
  if (driver_lines("C:\\CONFIG.SYS") != 1) return false;
  const std::string autoexec = bytes_of(c / "AUTOEXEC.BAT"), config = bytes_of(c / "CONFIG.SYS");
  if (autoexec.find("SET PATH=C:\\QX2740;%PATH%\r\n") == std::string::npos) return false;
  if (inst::add_autoexec("C:\\QX2740", "C:\\") != 0) return false;
  if (inst::add_config("C:\\QX2740", "C:\\") != 0) return false;
  return bytes_of(c / "AUTOEXEC.BAT") == autoexec && bytes_of(c / "CONFIG.SYS") == config;
}

}  // namespace fuzz_startup

#ifndef INK_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_startup::one(data, size)) __builtin_trap();
  return 0;
}
#endif
