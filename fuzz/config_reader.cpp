// Fuzz target: any bytes as inkdesk.cfg. Reading must keep every setting inside its list, and the
// rewrite must leave a configuration file that reads back inside the lists too.
#include <stdlib.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/temp_drive.h"
#include "panel/panel.h"
#include "panel/printer/config.h"
#include "panel/printer/state.h"
#include "pc/machine.h"
#include "pc/runtime.h"

namespace fuzz_config {

namespace {

const std::filesystem::path& drive() {
  static const fuzz_support::TempDrive folder("cfg");
  return folder.root();
}

bool in_lists() {
  auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
  using namespace panel;
  return in(QUALITY, 0, 1) && in(DIRECTION, 0, 1) && in(PAPER, 0, 12) && in(TOF, 0, 5) &&
         in(TRANSPARENCY, 0, 1) && in(FONT, 0, 7) && in(ORIENTATION, 0, 1) && in(AUTOWRAP, 0, 1) &&
         in(CRDEF, 0, 1) && in(LINES, 1, 999) && in(CHARACTER, 0, 19) && in(LPT, 1, 3);
}

// The DOS layer may give a renamed file its own case.
bool config_present(const std::filesystem::path& dir) {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    std::string name = e.path().filename().string();
    for (char& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    if (name == "inkdesk.cfg") return true;
  }
  return false;
}

}  // namespace

// One input; false when a property does not hold.
bool one(const uint8_t* data, size_t size) {
  const std::filesystem::path dir = drive() / "QX2740";
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    std::filesystem::remove_all(e.path(), ec);
  std::ofstream(dir / "inkdesk.cfg", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));

  pc::Settings s = pc::Settings::parse(
      "[clock]\nmode = virtual\n[video]\nadapter = none\n"
      "[lpt1]\nendpoint = none\n[drive.C]\npath = " +
      drive().string() + "\n");
  pc::Machine m(s);
  pc::CurrentMachine use(m);
  m.runtime().set_stderr_echo(false);
  panel::reset_printer_state();
  panel::reset_config();
  std::strcpy(panel::src_directory, "C:\\QX2740");

  panel::get_config();
  if (!in_lists()) return false;
  panel::put_config();
  panel::reset_printer_state();
  panel::get_config();
  bool ok = in_lists() && config_present(dir);
  panel::src_directory[0] = '\0';
  return ok;
}

}  // namespace fuzz_config

#ifndef INK_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_config::one(data, size)) __builtin_trap();
  return 0;
}
#endif
