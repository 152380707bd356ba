// The device-ID fuzz target run over seeded random inputs that often hold the model string.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#define INK_FUZZ_REPLAY
#include "fuzz/device_id.cpp"

namespace {

TEST(DeviceIdFuzzReplay, MatcherAgreesWithTheReference) {
  std::mt19937 rng(2740);
  const std::string model = panel::Device_ID;
  std::vector<uint8_t> data;
  for (int i = 0; i < 5000; ++i) {
    data.resize(rng() % 400);
    for (uint8_t& b : data) b = rng() % 4 ? uint8_t(0x20 + rng() % 0x5F) : uint8_t(rng());
    if (data.size() > model.size() && rng() % 2) {
      size_t at = rng() % (data.size() - model.size());
      std::copy(model.begin(), model.end(), data.begin() + long(at));
      if (rng() % 3 == 0) data[at + rng() % model.size()] = uint8_t(rng() % 0x20);  // a gap
    }
    ASSERT_TRUE(fuzz_device_id::one(data.data(), data.size())) << "input " << i;
  }
}

}  // namespace
