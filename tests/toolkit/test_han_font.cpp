// The installer's Hangul font as the toolkit draws it: its layout, every common syllable
// distinct, and the composed syllables close to the Unifont bitmaps it was fitted to.
#include <array>
#include <fstream>
#include <map>
#include <string>

#include "test_surface_fixture.h"
#include "toolkit/display/attr.h"
#include "tools/font/johab.h"

using displaytest::Screen;

namespace {

using Bitmap = std::array<uint8_t, 32>;

class HanFont : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(s.start(), 0);
    tk::registerhanfont(&tk::_han10md1);
    common = hanfont::common_syllables();
    ASSERT_EQ(common.size(), 2350u) << "glibc iconv with EUC-KR and JOHAB is needed";
  }
  // What _hputch16x16 draws for a character, read back from the screen.
  Bitmap drawn(char32_t cp) {
    std::string code = hanfont::johab_of(cp);
    EXPECT_EQ(code.size(), 2u) << std::hex << uint32_t(cp);
    EXPECT_EQ(tk::_hputch16x16(uint8_t(code[0]), uint8_t(code[1]), 0, 0), 0);
    Bitmap b{};
    for (int r = 0; r < 16; ++r)
      for (int i = 0; i < 16; ++i)
        if (Screen::pixel(i, r) == 15) b[size_t(2 * r + i / 8)] |= uint8_t(0x80 >> (i % 8));
    return b;
  }
  Screen s;
  std::vector<char32_t> common;
};

TEST_F(HanFont, TheRecordPointsIntoTheFontData) {
  EXPECT_EQ(sizeof tk::_HAN10MD1_font, 12224u);
  EXPECT_EQ(tk::_han10md1.HAN1, tk::_HAN10MD1_font);
  EXPECT_EQ(tk::_han10md1.HAN2, tk::_HAN10MD1_font + 10 * 608);
  EXPECT_EQ(tk::_han10md1.HAN3, tk::_HAN10MD1_font + 10 * 608 + 4 * 672);
  EXPECT_EQ(tk::_han10md1.fontindex, tk::_fontindex10x4x4);
}

TEST_F(HanFont, NoTwoCommonSyllablesLookAlike) {
  std::map<Bitmap, char32_t> seen;
  for (char32_t cp : common) {
    auto [it, fresh] = seen.emplace(drawn(cp), cp);
    EXPECT_TRUE(fresh) << std::hex << "U+" << uint32_t(cp) << " looks like U+"
                       << uint32_t(it->second);
  }
}

// Unifont's bitmaps of the code points first-last; empty without the unifont package.
std::map<char32_t, Bitmap> unifont(char32_t first, char32_t last) {
  std::map<char32_t, Bitmap> out;
  std::ifstream in("/usr/share/unifont/unifont.hex");
  for (std::string line; std::getline(in, line);) {
    if (line.size() != 69 || line[4] != ':') continue;
    char32_t cp = char32_t(std::stoul(line.substr(0, 4), nullptr, 16));
    if (cp < first || cp > last) continue;
    Bitmap b;
    for (size_t i = 0; i < 32; ++i)
      b[i] = uint8_t(std::stoul(line.substr(5 + 2 * i, 2), nullptr, 16));
    out[cp] = b;
  }
  return out;
}

int distance(const Bitmap& a, const Bitmap& b) {
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += __builtin_popcount(a[i] ^ b[i]);
  return n;
}

// Measured when the font was made: the common syllables 1.03 pixels from Unifont's on average,
// all 11,172 1.68 (a Unifont syllable has about 56 of its 256 pixels set).
TEST_F(HanFont, ComposedSyllablesStayCloseToUnifont) {
  std::map<char32_t, Bitmap> uni = unifont(0xAC00, 0xD7A3);
  ASSERT_EQ(uni.count(0xAC00), 1u) << "needs the unifont package (tools/deps installs it)";
  auto mean = [&](const std::vector<char32_t>& cps) {
    long sum = 0;
    for (char32_t cp : cps) sum += distance(drawn(cp), uni.at(cp));
    return double(sum) / double(cps.size());
  };
  std::vector<char32_t> all;
  for (char32_t cp = 0xAC00; cp <= 0xD7A3; ++cp) all.push_back(cp);
  EXPECT_LT(mean(common), 1.25);
  EXPECT_LT(mean(all), 2.0);
}

// A jamo typed alone shows while its syllable is pending: each must draw, and differently.
TEST_F(HanFont, LoneJamoDrawAndDiffer) {
  std::map<Bitmap, char32_t> seen;
  for (char32_t cp = 0x3131; cp <= 0x3163; ++cp) {
    Bitmap b = drawn(cp);
    EXPECT_NE(b, Bitmap{}) << std::hex << "U+" << uint32_t(cp);
    auto [it, fresh] = seen.emplace(b, cp);
    EXPECT_TRUE(fresh) << std::hex << "U+" << uint32_t(cp) << " looks like U+"
                       << uint32_t(it->second);
  }
}

}  // namespace
