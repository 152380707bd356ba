// The configuration-file fuzz target run over seeded random inputs, so that every test run
// covers it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#define INK_FUZZ_REPLAY
#include "fuzz/config_reader.cpp"
#include "tests/support/fresh_link.h"

namespace {

using ConfigFuzzReplay = link_test::Fresh;

TEST_F(ConfigFuzzReplay, AnyFileReadsIntoTheListsAndSurvivesTheRewrite) {
  // Random bytes would rarely make a key line; mix them with pieces of real ones.
  static const char* const kPieces[] = {
      "[PRINTER]",   "[PORT]", "Quality =", "Paper =",  "Lines =", "LPT =",
      "Character =", "Font =", "Tof =",     "        ", "-",       "+",
      "9",           "99999",  "\n",        "\r\n",     "\x1A",    "["};
  std::mt19937 rng(2740);
  std::string data;
  for (int i = 0; i < 3000; ++i) {
    data.clear();
    for (int k = int(rng() % 60); k > 0; --k) {
      if (rng() % 3)
        data += kPieces[rng() % (sizeof kPieces / sizeof *kPieces)];
      else
        data += char(rng());
    }
    ASSERT_TRUE(fuzz_config::one(reinterpret_cast<const uint8_t*>(data.data()), data.size()))
        << "input " << i;
  }
}

}  // namespace
