#include "pc/frontend/web/server/tls_shims.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <mutex>
#include <span>
#include <string_view>

namespace pc::web {

// The stand-ins' files, built into the program (embed.cmake): crypto first, as civetweb loads it.
std::span<const std::string_view> tls_shim_files();

namespace {

bool load(std::string_view name, std::string_view bytes, std::string* error) {
  int fd = memfd_create(std::string(name).c_str(), MFD_CLOEXEC);
  if (fd < 0) {
    *error = "cannot make room for the TLS stand-ins in memory";
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += size_t(n);
  }
  // Neither closed nor unloaded: civetweb keeps what it found in them for the life of the
  // process, and the loader knows a library by its path, which a reused descriptor would repeat.
  void* handle = done == bytes.size()
                     ? dlopen(("/proc/self/fd/" + std::to_string(fd)).c_str(), RTLD_NOW)
                     : nullptr;
  if (!handle) {
    ::close(fd);
    const char* why = dlerror();
    *error = std::string("cannot load OpenSSL for TLS: ") + (why ? why : "no room");
    return false;
  }
  return true;
}

}  // namespace

bool load_tls_shims(std::string* error) {
  static std::once_flag once;
  static bool ok = false;
  static std::string why;
  std::call_once(once, [] {
    const std::span<const std::string_view> files = tls_shim_files();
    ok = load("libcrypto.so", files[0], &why) && load("libssl.so", files[1], &why);
  });
  if (!ok) *error = why;
  return ok;
}

}  // namespace pc::web
