// The archive fuzz target over seeded archives: real ones with friendly and hostile names, then
// with bytes flipped, runs copied over each other and ends cut off.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#define INK_FUZZ_REPLAY
#include "fuzz/pkunzjr_archive.cpp"
#include "tests/installer/zip_fixture.h"
#include "tests/pc/test_dos_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(PkunzjrFuzzReplay, AnyArchiveUnpacksOnlyInsideTheTarget) {
  // Friendly names, hostile ones, and two that DOS takes for the same file.
  static const char* const kNames[] = {
      "A.TXT",   "SUB/B.TXT",        "SUB/",   "../X",         "..\\X", "/X",    "C:X",
      "inkdesk", "VERYLONGNAME.TXT", "SUB//C", "\xb0\xa1.TXT", "LINK",  "a.txt", "SUB/../../X"};
  std::mt19937 rng(2740);
  dostest::TempDir tmp;
  const fs::path& dir = tmp.path();
  std::vector<std::string> seeds;
  for (int s = 0; s < 12; ++s) {
    std::vector<ziptest::Item> items;
    for (int k = 1 + int(rng() % 4); k > 0; --k) {
      ziptest::Item it{kNames[rng() % (sizeof kNames / sizeof *kNames)],
                       std::string(rng() % 2000, char('a' + rng() % 3))};
      if (it.name == "LINK") it.mode = 0120777;
      it.stored = rng() % 2;
      bool seen = false;
      for (const ziptest::Item& have : items) seen = seen || have.name == it.name;
      if (!seen) items.push_back(it);
    }
    ASSERT_TRUE(ziptest::make_zip(dir / "seed.zip", items));
    seeds.push_back(dostest::read_file(dir / "seed.zip"));
  }
  for (int i = 0; i < 600; ++i) {
    std::string data = seeds[size_t(i) % seeds.size()];
    int how = i < int(seeds.size()) ? -1 : int(rng() % 3);
    if (how == 0)
      for (int k = 1 + int(rng() % 4); k > 0; --k) data[rng() % data.size()] = char(rng());
    if (how == 1) {
      size_t from = rng() % data.size(), to = rng() % data.size(), n = rng() % 64;
      for (size_t k = 0; k < n && from + k < data.size() && to + k < data.size(); ++k)
        data[to + k] = data[from + k];
    }
    if (how == 2) data.resize(rng() % data.size());
    ASSERT_TRUE(fuzz_unzip::one(reinterpret_cast<const uint8_t*>(data.data()), data.size()))
        << "input " << i << " kind " << how;
  }
}

}  // namespace
