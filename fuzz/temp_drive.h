#pragma once
// A temporary folder that stands for drive C: through a whole fuzz run (or its replay in a unit
// test), with C:\QX2740 in it; removed when the process ends.
#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace fuzz_support {

class TempDrive {
 public:
  explicit TempDrive(const char* tag) {
    std::string name = std::string("/tmp/inkdesk_fuzz") + tag + "_XXXXXX";
    root_ = ::mkdtemp(name.data());
    std::filesystem::create_directories(root_ / "QX2740");
  }
  ~TempDrive() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace fuzz_support
