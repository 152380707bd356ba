// Fuzz target: any bytes as inkdesk.cfg. Reading must keep every setting inside its list, and the
// rewrite must leave a configuration file that reads back inside the lists too.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/drive_machine.h"
#include "fuzz/machine.h"
#include "fuzz/temp_drive.h"
#include "panel/panel.h"
#include "panel/printer/config.h"
#include "panel/printer/state.h"
#include "pc/dos/host_dir.h"
#include "pc/machine.h"
#include "pc/runtime.h"
#include "pc/settings.h"

namespace fuzz_config {

namespace {

fuzz_support::DriveMachine& box() {
  static fuzz_support::DriveMachine b("cfg", "[video]\nadapter = none\n[lpt1]\nendpoint = none\n");
  return b;
}

bool in_lists() {
  auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
  using namespace panel;
  return in(QUALITY, 0, 1) && in(DIRECTION, 0, 1) && in(PAPER, 0, 12) && in(TOF, 0, 5) &&
         in(TRANSPARENCY, 0, 1) && in(FONT, 0, 7) && in(ORIENTATION, 0, 1) && in(AUTOWRAP, 0, 1) &&
         in(CRDEF, 0, 1) && in(LINES, 1, 999) && in(CHARACTER, 0, 19) && in(LPT, 1, 3);
}

// The configuration file's host name: the DOS layer may give a renamed file its own case.
std::string g_name = "inkdesk.cfg";

// Finds the configuration file (into g_name) and removes whatever else a rewrite left beside
// it, so that the next input starts from the same folder; false when there is no such file.
bool keep_only_config(const std::filesystem::path& dir) {
  bool found = false;
  std::vector<std::string> others;  // removed after the listing, which they would disturb
  pc::for_each_entry(dir.string(), [&](std::string_view name) {
    if (pc::lower(name) == "inkdesk.cfg" && !found) {
      g_name = name;
      found = true;
    } else {
      others.emplace_back(name);
    }
  });
  std::error_code ec;
  for (const std::string& name : others) std::filesystem::remove_all(dir / name, ec);
  return found;
}

}  // namespace

// One input; false when a property does not hold. The panel sits in the drive's root, as a
// program started from C:\ finds its files: each DOS path then takes one folder look-up.
bool one(const uint8_t* data, size_t size) {
  const std::filesystem::path& dir = box().root();
  fuzz_support::put_file((dir / g_name).string(), data, size);

  pc::Machine& m = box().machine();
  pc::CurrentMachine use(m);
  panel::reset_printer_state();
  panel::reset_config();
  std::strcpy(panel::src_directory, "C:");

  panel::get_config();
  if (!in_lists()) return false;
  panel::put_config();
  panel::reset_printer_state();
  panel::get_config();
  bool ok = keep_only_config(dir) && in_lists();
  ok = fuzz_support::close_program_handles() == 0 && ok;  // every file is closed again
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
