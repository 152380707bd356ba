// The reply decoders' fuzz target run over seeded random inputs, so that every test run covers
// it; the inputs are biased towards the bytes the decoders look for.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#define INK_FUZZ_REPLAY
#include "fuzz/replies.cpp"
#include "tests/support/fresh_link.h"

namespace {

using RepliesFuzzReplay = link_test::Fresh;

TEST_F(RepliesFuzzReplay, DecodersGiveKnownResultsAndKeepSettingsInRange) {
  std::mt19937 rng(2740);
  const uint8_t kTelling[] = {0xA5, 0xFF, 0xE0, 0xE7, 0xEE, 0x0A, 0x0C, 0x00, 0x01, 0x02, 0x03};
  std::vector<uint8_t> data;
  for (int i = 0; i < 20000; ++i) {
    data.resize(1 + rng() % 40);
    for (uint8_t& b : data) b = rng() % 3 ? kTelling[rng() % sizeof kTelling] : uint8_t(rng());
    if (data.size() > 7 && data[0] % 4 == 1 && rng() % 2) {
      data[5] = 0xE0;  // reply bytes 4-6 recognised as an options reply
      data[6] = 0xE7;
      data[7] = 0xEE;
    }
    ASSERT_TRUE(fuzz_replies::one(data.data(), data.size())) << "input " << i;
  }
}

}  // namespace
