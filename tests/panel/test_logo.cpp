// The logo reader: placement, row padding, odd and too-wide widths, files cut short, the asset.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "panel/logo.h"
#include "panel/panel.h"
#include "panel/reset.h"
#include "tests/support/golden.h"
#include "toolkit/display/surface.h"

namespace {

using golden::pixel;

constexpr int kBeyondWidth = 9;  // nibbles past the width inside a pixel byte
constexpr uint8_t kPadding = 0xEE;

// The colour a fixture gives pixel x of file row r (row 0 is the bottom row): never 0.
int colour_of(int x, int r) {
  return 1 + (x * 7 + r * 3) % 15;
}

void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  put16(b, at, v & 0xFFFF), put16(b, at + 2, v >> 16);
}

// A 4-bit bitmap with the 118-byte headers, rows padded to four bytes.
std::vector<uint8_t> bitmap(int width, int height) {
  const int pixel_bytes = (width + 1) / 2, row_bytes = (pixel_bytes + 3) / 4 * 4;
  std::vector<uint8_t> b(118, 0);
  b[0] = 'B', b[1] = 'M';
  put32(b, 2, uint32_t(118 + row_bytes * height));
  put32(b, 10, 118);
  put32(b, 14, 40);
  put32(b, 18, uint32_t(width));
  put32(b, 22, uint32_t(height));
  put16(b, 26, 1);
  put16(b, 28, 4);
  for (int r = 0; r < height; ++r) {
    for (int j = 0; j < row_bytes; ++j) {
      if (j >= pixel_bytes) {
        b.push_back(kPadding);
        continue;
      }
      int hi = colour_of(2 * j, r);
      int lo = 2 * j + 1 < width ? colour_of(2 * j + 1, r) : kBeyondWidth;
      b.push_back(uint8_t(hi << 4 | lo));
    }
  }
  return b;
}

class Logo : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_.graphics();
    panel::reset_panel();
    std::filesystem::create_directories(screen_.dir() + "/QX2740");
    std::strcpy(panel::src_directory, "C:\\QX2740");
  }
  void TearDown() override { panel::reset_panel(); }

  void write(const std::vector<uint8_t>& bytes, size_t keep = SIZE_MAX) {
    std::ofstream f(screen_.dir() + "/QX2740/LOGO.BMP", std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            std::streamsize(std::min(keep, bytes.size())));
  }
  int draw() { return panel::disp_logo(22, 328, "logo.bmp"); }

  static bool blank(int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (pixel(x, y) != 0) return false;
    return true;
  }

  golden::Screen screen_;
};

TEST_F(Logo, BottomRowLandsOnEndYAndLeftEdgeOnStartX) {
  write(bitmap(60, 40));  // rows of 30 pixel bytes and 2 padding bytes
  EXPECT_EQ(draw(), 0);
  for (int r = 0; r < 40; ++r)
    for (int x = 0; x < 60; ++x)
      ASSERT_EQ(pixel(22 + x, 328 - r), colour_of(x, r)) << "x " << x << " row " << r;
  EXPECT_TRUE(blank(82, 280, 90, 330));
  EXPECT_TRUE(blank(20, 280, 21, 330));
  EXPECT_TRUE(blank(22, 280, 81, 288));
  EXPECT_TRUE(blank(22, 329, 81, 330));
}

TEST_F(Logo, OddWidthDrawsTheLastBytesLowNibbleToo) {
  write(bitmap(17, 5));  // 9 pixel bytes, 12 bytes a row
  draw();
  for (int r = 0; r < 5; ++r) {
    for (int x = 0; x < 17; ++x) ASSERT_EQ(pixel(22 + x, 328 - r), colour_of(x, r));
    EXPECT_EQ(pixel(22 + 17, 328 - r), kBeyondWidth);
    EXPECT_EQ(pixel(22 + 18, 328 - r), 0);
  }
}

TEST_F(Logo, WidthAbove255KeepsOnlyItsLowByte) {
  write(bitmap(300, 4));  // drawn 44 wide, 24 bytes a row out of file rows of 152
  draw();
  for (int x = 0; x < 44; ++x) {
    ASSERT_EQ(pixel(22 + x, 328), colour_of(x, 0)) << x;
    ASSERT_EQ(pixel(22 + x, 327), colour_of(48 + x, 0)) << x;  // still the file's first row
  }
  EXPECT_TRUE(blank(66, 320, 100, 328));
}

TEST_F(Logo, MissingOrHeaderlessFilesDrawNothing) {
  EXPECT_EQ(draw(), -1);
  const auto full = bitmap(60, 40);
  struct Case {
    size_t keep;
    int result;
  };
  for (Case c :
       {Case{0, -1}, Case{18, -1}, Case{22, -1}, Case{23, 0}, Case{117, 0}, Case{118, 0}}) {
    write(full, c.keep);
    EXPECT_EQ(draw(), c.result) << c.keep << " bytes";
    EXPECT_TRUE(blank(0, 250, 120, 340)) << c.keep << " bytes";
  }
}

TEST_F(Logo, PixelsMissingFromAShortFileStayAsTheScreenHadThem) {
  write(bitmap(60, 40), 118 + 32 * 10 + 5);
  EXPECT_EQ(draw(), 0);
  for (int x = 0; x < 60; ++x) ASSERT_EQ(pixel(22 + x, 319), colour_of(x, 9));
  for (int x = 0; x < 10; ++x) ASSERT_EQ(pixel(22 + x, 318), colour_of(x, 10));
  EXPECT_TRUE(blank(32, 318, 81, 318));
  EXPECT_TRUE(blank(22, 289, 81, 317));
}

TEST_F(Logo, TheShippedLogoFitsBetweenTheInkGroupAndTheHelpBox) {
  std::ifstream in(std::string(INK_SOURCE_DIR) + "/assets/orvlogo.bmp", std::ios::binary);
  std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), {}};
  ASSERT_GE(b.size(), 118u);
  const int width = b[18] | b[19] << 8, height = b[22] | b[23] << 8;
  EXPECT_EQ(b[28], 4);  // bits per pixel
  EXPECT_EQ(b[30], 0);  // uncompressed
  EXPECT_LE(width, 180);
  EXPECT_LE(height, 48);
  EXPECT_EQ(b.size(), size_t(118 + ((width + 1) / 2 + 3) / 4 * 4 * height));

  write(b);
  tk::hsolidbarpxy(0, 0, 639, 479, 0);
  ASSERT_EQ(draw(), 0);
  EXPECT_TRUE(blank(0, 277, 639, 328 - height));
  EXPECT_TRUE(blank(0, 329, 639, 340));
  EXPECT_TRUE(blank(22 + width + width % 2, 280, 639, 328));
  int grey = 0, other = 0;
  for (int y = 329 - height; y <= 328; ++y)
    for (int x = 22; x < 22 + width; ++x) (pixel(x, y) == 7 ? grey : other)++;
  EXPECT_GT(grey, 0);   // the main window's grey shows around the mark
  EXPECT_GT(other, 0);  // and there is a mark
}

}  // namespace
