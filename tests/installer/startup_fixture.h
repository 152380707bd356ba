#pragma once
// A drive C: with start-up files, and what the edits leave in them.
#include <string>

#include "installer/startup_files.h"
#include "tests/pc/test_dos_fixture.h"

namespace startuptest {

namespace fs = std::filesystem;

// "\n" as a DOS text file has it.
inline std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

class StartupTest : public dostest::DosTest {
 protected:
  // The file's bytes, or "<missing>".
  std::string file(const char* name) const {
    fs::path p = c() / name;
    return fs::exists(p) ? dostest::read_file(p) : "<missing>";
  }
  void put(const char* name, const std::string& bytes) const {
    dostest::write_file(c() / name, bytes);
  }
  int autoexec() { return inst::add_autoexec("C:\\QX2740", "C:\\"); }
  int config() { return inst::add_config("C:\\QX2740", "C:\\"); }
};

}  // namespace startuptest
