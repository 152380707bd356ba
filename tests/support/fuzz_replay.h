// A fuzz target's seeds (fuzz/seeds/<target>/) and seeded changes of them, for the unit tests
// that replay a target: each seed as it is, then with bytes flipped, runs copied over each
// other, pieces of two seeds joined and ends cut off.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fuzz_replay {

inline std::vector<std::string> seeds(const std::string& target) {
  std::vector<std::string> out;
  std::vector<std::filesystem::path> files;
  for (const auto& e :
       std::filesystem::directory_iterator(std::string(INK_SOURCE_DIR) + "/fuzz/seeds/" + target))
    files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return out;
}

// Input i of a replay: the seeds first, then changed ones.
inline std::string input(const std::vector<std::string>& seeds, int i, std::mt19937& rng) {
  std::string data = seeds[size_t(i) % seeds.size()];
  if (i < int(seeds.size()) || data.empty()) return data;
  switch (rng() % 4) {
    case 0:
      for (int k = 1 + int(rng() % 4); k > 0; --k) data[rng() % data.size()] = char(rng());
      break;
    case 1: {
      const size_t from = rng() % data.size(), to = rng() % data.size(), n = rng() % 64;
      for (size_t k = 0; k < n && from + k < data.size() && to + k < data.size(); ++k)
        data[to + k] = data[from + k];
      break;
    }
    case 2: {
      const std::string& other = seeds[rng() % seeds.size()];
      data = data.substr(0, rng() % data.size()) +
             other.substr(other.empty() ? 0 : rng() % other.size());
      break;
    }
    default:
      data.resize(rng() % data.size());
      break;
  }
  return data;
}

// Runs a target's one() over `count` such inputs; the first that fails it fails the test.
template <class One>
void replay(const std::string& target, int count, One one) {
  const std::vector<std::string> all = seeds(target);
  ASSERT_FALSE(all.empty()) << target;
  std::mt19937 rng(2740);
  for (int i = 0; i < count; ++i) {
    const std::string data = input(all, i, rng);
    ASSERT_TRUE(one(reinterpret_cast<const uint8_t*>(data.data()), data.size()))
        << target << " input " << i;
  }
}

}  // namespace fuzz_replay
