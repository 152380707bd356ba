// The editor fuzz target over seeded random inputs: both editors, every setting, fields cut by
// the window's edge, texts handed in cut or unterminated, long key sequences.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#define INK_FUZZ_REPLAY
#include "fuzz/editor_keys.cpp"

namespace {

TEST(EditorFuzzReplay, NoKeySequenceLeavesTheFieldOrHalfACharacter) {
  std::mt19937 rng(2740);
  std::vector<uint8_t> data;
  for (int i = 0; i < 600; ++i) {
    data.clear();
    data.push_back(uint8_t(rng()));
    data.push_back(uint8_t(rng()));
    data.push_back(uint8_t(rng() % 4 ? 10 : 60 + rng() % 20));
    size_t given = rng() % 64;
    data.push_back(uint8_t(given));
    for (size_t k = 0; k < given; ++k)
      data.push_back(uint8_t(rng() % 3   ? 'a' + rng() % 26
                             : rng() % 5 ? 0x80 + rng() % 0x7F
                                         : rng()));
    for (int k = int(50 + rng() % 350); k > 0; --k) data.push_back(uint8_t(rng()));
    std::string failure = fuzz_editor::one(data.data(), data.size());
    ASSERT_EQ(failure, "") << "input " << i;
  }
}

}  // namespace
