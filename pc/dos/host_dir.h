#pragma once
// A host folder's entries read straight into a buffer on the stack, for the DOS layer's name
// look-ups and for tools that check what landed on a drive: opendir allocates a buffer of its own
// for every listing, which cost more than the listing itself.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace pc {

// Calls f(name) for every entry of folder `dir` but . and ..; false when it cannot be read.
template <class F>
bool for_each_entry(const std::string& dir, const F& f) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  alignas(dirent64) char buf[8192];
  ssize_t got;
  while ((got = ::getdents64(fd, buf, sizeof buf)) > 0)
    for (ssize_t at = 0; at < got;) {
      const auto* e = reinterpret_cast<const dirent64*>(buf + at);
      at += e->d_reclen;
      std::string_view n = e->d_name;
      if (n != "." && n != "..") f(n);
    }
  ::close(fd);
  return true;
}

}  // namespace pc
