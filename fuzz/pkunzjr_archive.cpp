// Fuzz target: any bytes as the archive pkunzjr unpacks into C:\QX2740. Whatever it holds, the
// unpacking may only make plain files and folders inside the target, leaves no temporary file,
// and writes nothing at all when it refuses the archive.
#include <stdlib.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/drive_machine.h"
#include "pc/dos/dos.h"
#include "pc/machine.h"
#include "pc/runtime.h"
#include "tools/pkunzjr/unzip.h"

namespace fuzz_unzip {

namespace {

namespace fs = std::filesystem;

fuzz_support::DriveMachine& box() {
  static fuzz_support::DriveMachine b("unzip");
  return b;
}

// Only QX2740 at the root, and below it nothing but plain files and folders of our own.
bool only_inside(const fs::path& root, bool must_be_empty) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(root, ec))
    if (e.path().filename() != "QX2740") return false;
  for (auto it = fs::recursive_directory_iterator(root / "QX2740", ec); it != fs::end(it);
       it.increment(ec)) {
    fs::file_status st = fs::symlink_status(it->path());
    if (must_be_empty || fs::is_symlink(st) || !(fs::is_regular_file(st) || fs::is_directory(st)))
      return false;
    if (it->path().filename() == "PKUNZJR.$$$") return false;
  }
  return true;
}

}  // namespace

// One input; false when a property does not hold.
bool one(const uint8_t* data, size_t size) {
  const fs::path& c = box().root();
  std::error_code ec;
  fs::remove_all(c / "QX2740", ec);
  fs::create_directories(c / "QX2740");

  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(data, size, 0, &err);
  zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err) : nullptr;
  zip_error_fini(&err);
  if (!za) {
    if (src) zip_source_free(src);
    return true;  // not an archive: nothing to unpack
  }
  pc::Machine& m = box().machine();
  pc::CurrentMachine use(m);
  pkunzjr::Options o;
  o.overwrite = true;
  o.max_bytes = 1 << 20;  // keeps each input cheap
  pkunzjr::Messages quiet{[](const std::string&) {}, [](const std::string&) {}};
  pkunzjr::Status st = pkunzjr::unpack(za, m.dos(), "C:\\QX2740", o, quiet);
  zip_discard(za);
  return st != pkunzjr::kUsage && only_inside(c, st == pkunzjr::kRefused);
}

}  // namespace fuzz_unzip

#ifndef INK_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_unzip::one(data, size)) __builtin_trap();
  return 0;
}
#endif
