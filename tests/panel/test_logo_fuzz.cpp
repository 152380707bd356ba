// The logo fuzz target over seeded random bitmaps: headers that lie about the size, short and
// long pixel data, odd widths.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#define INK_FUZZ_REPLAY
#include "fuzz/logo_reader.cpp"

namespace {

TEST(LogoFuzzReplay, AnyBitmapDrawsOnlyInsideItsRectangle) {
  std::mt19937 rng(2740);
  std::vector<uint8_t> data;
  for (int i = 0; i < 200; ++i) {
    size_t size = rng() % 3 == 0 ? rng() % 130 : 118 + rng() % 9000;
    data.assign(size, 0);
    for (uint8_t& b : data) b = uint8_t(rng());
    if (size > 1) data[0] = 'B', data[1] = 'M';
    ASSERT_TRUE(fuzz_logo::one(data.data(), data.size())) << "input " << i;
  }
}

}  // namespace
