// Fuzz target: any bytes as AUTOEXEC.BAT and as CONFIG.SYS. Both edits must succeed, keep the old
// bytes as the backup, write what the line filters make of the file, leave a CONFIG.SYS with
// exactly one driver line, and change nothing more when they run a second time.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/drive_machine.h"
#include "installer/autoexec_filter.h"
#include "installer/config_filter.h"
#include "installer/startup_files.h"
#include "installer/startup_lines.h"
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

// A start-up file as the rewrite reads it through a text stream: lines with their line ends (CR
// LF read as LF), the last perhaps without; from a Ctrl-Z on, the bytes as they stand.
struct Text {
  std::vector<std::string> lines;
  std::string tail;
};

Text read_text(std::string_view b) {
  Text t;
  std::string line;
  size_t i = 0;
  while (i < b.size() && b[i] != '\x1a') {
    char c = b[i++];
    if (c == '\r' && i < b.size() && b[i] == '\n') c = b[i++];
    line += c;
    if (c == '\n') t.lines.push_back(std::move(line)), line.clear();
  }
  if (!line.empty()) t.lines.push_back(std::move(line));
  t.tail = b.substr(i);
  return t;
}

// The bytes the rewrite leaves for a file read as `t`: the filter's lines from the last restart
// on, LF written as CR LF, then the tail.
std::string rewritten(const Text& t,
                      inst::Filtered (*filter)(std::span<const std::string>, std::string_view)) {
  const inst::Filtered f = filter(t.lines, "C:\\QX2740");
  std::string out;
  for (size_t i = f.restart == inst::Filtered::kNoRestart ? 0 : f.restart; i < f.lines.size(); ++i)
    for (char c : f.lines[i].text) {
      if (c == '\n') out += '\r';
      out += c;
    }
  return out + t.tail;
}

// Lines that load the driver, as DOS reads the file.
int driver_lines(const Text& t) {
  int count = 0;
  for (const std::string& line : t.lines) count += inst::is_old_driver(inst::test_form(line));
  return count;
}

}  // namespace

// One input; false when a property does not hold. The edits run once through the DOS layer;
// their files must be what the filters make of the lines, and the filters run again on what they
// made must change nothing (checked on the lines alone: the file handling is the same both times).
bool one(const uint8_t* data, size_t size) {
  const std::filesystem::path& c = box().root();
  // Each input starts with the two files and no backups; QX2740 stays.
  for (const char* name : {"AUTOEXEC.BAK", "CONFIG.BAK"}) ::unlink((c / name).c_str());
  const std::string input(reinterpret_cast<const char*>(data), size);
  for (const char* name : {"AUTOEXEC.BAT", "CONFIG.SYS"})
    fuzz_support::put_file((c / name).string(), data, size);

  pc::Machine& m = box().machine();
  pc::CurrentMachine use(m);
  if (inst::add_autoexec("C:\\QX2740", "C:\\") != 0) return false;
  if (inst::add_config("C:\\QX2740", "C:\\") != 0) return false;
  if (bytes_of(c / "AUTOEXEC.BAK") != input || bytes_of(c / "CONFIG.BAK") != input) return false;
  const std::string autoexec = bytes_of(c / "AUTOEXEC.BAT"), config = bytes_of(c / "CONFIG.SYS");
  const Text in = read_text(input), config_text = read_text(config);
  if (autoexec != rewritten(in, inst::filter_autoexec)) return false;
  if (config != rewritten(in, inst::filter_config)) return false;
  if (driver_lines(config_text) != 1) return false;
  if (autoexec.find("SET PATH=C:\\QX2740;%PATH%\r\n") == std::string::npos) return false;
  return rewritten(read_text(autoexec), inst::filter_autoexec) == autoexec &&
         rewritten(config_text, inst::filter_config) == config;
}

}  // namespace fuzz_startup

#ifndef INK_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_startup::one(data, size)) __builtin_trap();
  return 0;
}
#endif
