// The channel fuzz target run over seeded random inputs, so that every test run covers it.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#define INK_FUZZ_REPLAY
#include "fuzz/channel.cpp"
#include "tests/support/fresh_link.h"

namespace {

using ChannelFuzzReplay = link_test::Fresh;

TEST_F(ChannelFuzzReplay, GarbledPrintersAndDriversNeitherBreakNorHoldTheChannel) {
  std::mt19937 rng(2740);
  std::vector<uint8_t> data;
  for (int i = 0; i < 3000; ++i) {
    data.resize(rng() % 600);
    for (uint8_t& b : data) b = uint8_t(rng());
    ASSERT_TRUE(fuzz_channel::one(data.data(), data.size())) << "input " << i;
  }
}

}  // namespace
