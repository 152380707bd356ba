// Fuzz target: the device-ID matcher. The input is the ID as read from the port, copied to a
// buffer of exactly its size. The answer must agree with a plain reference: the printable bytes,
// at most 200 of them, holding the model string.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "panel/printer/detect.h"

namespace fuzz_device_id {

bool reference(const uint8_t* id, size_t n) {
  std::string text;
  for (size_t i = 0; i < n && text.size() < 200; ++i)
    if (id[i] >= 0x20 && id[i] <= 0x7E) text += char(id[i]);
  return text.find(panel::Device_ID) != std::string::npos;
}

// One input; false when the matcher and the reference disagree.
bool one(const uint8_t* data, size_t size) {
  const size_t n = size > 4096 ? 4096 : size;
  std::unique_ptr<uint8_t[]> id(new uint8_t[n ? n : 1]);
  if (n) std::memcpy(id.get(), data, n);
  return panel::device_id_matches(id.get(), int(n)) == reference(id.get(), n);
}

}  // namespace fuzz_device_id

#ifndef INK_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_device_id::one(data, size)) __builtin_trap();
  return 0;
}
#endif
