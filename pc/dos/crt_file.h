#pragma once
// A C run-time stream: a DOS handle with a read buffer, a write buffer and the text-mode flag.
#include <cstddef>
#include <cstdint>

namespace pc::crt {

struct File {
  static constexpr size_t kBuf = 512;
  bool used = false;
  int handle = -1;
  bool readable = false, writable = false, append = false, text = true;
  bool eof = false, error = false;
  uint8_t rbuf[kBuf];
  size_t rpos = 0, rlen = 0;
  uint8_t wbuf[kBuf];
  size_t wlen = 0;
};

}  // namespace pc::crt
