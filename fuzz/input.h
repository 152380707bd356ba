#pragma once
// A fuzz input read as a stream of answers: zeros once it is used up. Words are read a byte at a
// time in a fixed order, so that an input decodes the same with every compiler (the fuzzer's
// and the replaying tests').
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz_support {

struct Input {
  const uint8_t* p;
  size_t n;
  uint8_t byte() {
    if (!n) return 0;
    --n;
    return *p++;
  }
  // Low byte first.
  uint16_t word() {
    const uint8_t lo = byte();
    return uint16_t(lo | byte() << 8);
  }
  // High byte first.
  uint16_t big_word() {
    const uint8_t hi = byte();
    return uint16_t(hi << 8 | byte());
  }
  // Never without storage, so that an empty run is still passed as data.
  std::vector<uint8_t> bytes(size_t k) {
    std::vector<uint8_t> b;
    b.reserve(k + 1);
    for (; k > 0 && n; --k) b.push_back(byte());
    return b;
  }
};

}  // namespace fuzz_support
