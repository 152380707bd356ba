#pragma once
// A temporary folder that stands for drive C: through a whole fuzz run (or its replay in a unit
// test), with C:\QX2740 in it; removed when the process ends. It lives in memory (/dev/shm)
// where there is one, so that the files an input writes, and their flushes to disk, cost little.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz_support {

class TempDrive {
 public:
  explicit TempDrive(const char* tag) {
    for (const char* base : {"/dev/shm", "/tmp"}) {
      std::string name = std::string(base) + "/inkdesk_fuzz" + tag + "_XXXXXX";
      if (::mkdtemp(name.data())) {
        root_ = name;
        break;
      }
    }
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
