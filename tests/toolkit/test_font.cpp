// The row metrics of the built-in Latin font.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolkit/display/text.h"

namespace {

const uint8_t* glyph(int c) {
  return tk::_ENGMD1_font + 16 * c;
}

// First and last rows with a set pixel; (-1, -1) for an empty glyph.
std::pair<int, int> rows(int c) {
  int first = -1, last = -1;
  for (int r = 0; r < 16; ++r)
    if (glyph(c)[r]) {
      if (first < 0) first = r;
      last = r;
    }
  return {first, last};
}

TEST(Font, PrintableCharactersKeepTheCellBorderFree) {
  for (int c = 0x20; c < 0x7F; ++c) {
    EXPECT_EQ(glyph(c)[0], 0) << std::hex << c;
    EXPECT_EQ(glyph(c)[15], 0) << std::hex << c;
  }
  for (int c = 0; c < 0x80; ++c) {
    if (c == 0x08 || c == 0x0A) continue;  // whole-cell inverse pictures
    for (int r = 0; r < 16; ++r) EXPECT_EQ(glyph(c)[r] & 1, 0) << std::hex << c << " row " << r;
  }
}

TEST(Font, RowMetrics) {
  const std::string capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (char c : capitals) EXPECT_EQ(rows(c), std::make_pair(3, 12)) << c;
  for (char c : std::string("acemnorsuvwxz")) EXPECT_EQ(rows(c), std::make_pair(6, 12)) << c;
  for (char c : std::string("bdfhklt")) {
    EXPECT_EQ(rows(c).second, 12) << c;
    EXPECT_GE(rows(c).first, 3) << c;
  }
  for (char c : std::string("gjpqy")) {
    EXPECT_EQ(rows(c).second, 14) << c;
    EXPECT_NE(glyph(c)[13], 0) << c;
  }
  EXPECT_EQ(rows('_'), std::make_pair(14, 14));
  EXPECT_EQ(rows(' '), std::make_pair(-1, -1));
}

TEST(Font, ControlPicturesArePresent) {
  for (int c = 1; c < 0x20; ++c) EXPECT_NE(rows(c).first, -1) << c;
  EXPECT_NE(rows(0x7F).first, -1);
  // The bullet and its inverse share the hole.
  for (int r = 0; r < 16; ++r) EXPECT_EQ(uint8_t(~glyph(0x08)[r]), glyph(0x07)[r]) << r;
}

}  // namespace
