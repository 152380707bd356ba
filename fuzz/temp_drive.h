#pragma once
// A temporary folder that stands for drive C: through a whole fuzz run (or its replay in a unit
// test), with C:\QX2740 in it; removed when the process ends. It lives in memory (/dev/shm)
// where there is one, so that the files an input writes, and their flushes to disk, cost little.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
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

// The host-file work of a target's own set-up and checks, done with plain system calls (folders
// are listed with pc::for_each_entry): an ofstream or a directory iterator allocates a buffer
// each time, which under the sanitizer cost more than the call itself.

// Makes `path` hold exactly the given bytes; false when it cannot.
inline bool put_file(const std::string& path, const void* data, size_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const auto* p = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    ssize_t k = ::write(fd, p + done, size - done);
    if (k <= 0) break;
    done += size_t(k);
  }
  return ::close(fd) == 0 && done == size;
}

// The bytes of `path` (empty when it cannot be read).
inline std::string file_bytes(const std::string& path) {
  std::string out;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  char buf[4096];
  ssize_t k;
  while ((k = ::read(fd, buf, sizeof buf)) > 0) out.append(buf, size_t(k));
  ::close(fd);
  return out;
}

}  // namespace fuzz_support
