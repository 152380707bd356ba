#pragma once
// Display memory as plain bits for the per-pixel model tests: the layout of both driver families,
// whole-memory snapshots, one pixel's bit, and a fixture that runs a test on each family in each
// lane width. A model test compares all of display memory, so a write outside the screen or
// outside the rectangle shows too.
#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "test_surface_fixture.h"
#include "toolkit/display/blit_lanes.h"

namespace pixelmodel {

struct Layout {
  int planes, width, height;
  uint8_t* plane(int k) const { return planes == 1 ? pc::vram_mono() : pc::vram_plane(k); }
  size_t offset(int x, int y) const {
    return planes == 1 ? size_t((y % 4) * 0x2000 + (y / 4) * 80 + x / 8) : size_t(y * 80 + x / 8);
  }
  // What colour c leaves in plane k: Hercules lights any colour but 0.
  int colour_bit(int c, int k) const { return planes == 1 ? c != 0 : (c >> k) & 1; }
};

using Memory = std::vector<std::vector<uint8_t>>;

inline Memory read_memory(const Layout& l) {
  Memory m(l.planes);
  for (int k = 0; k < l.planes; ++k) m[k].assign(l.plane(k), l.plane(k) + pc::kPlaneBytes);
  return m;
}
inline void write_memory(const Layout& l, const Memory& m) {
  for (int k = 0; k < l.planes; ++k) std::copy(m[k].begin(), m[k].end(), l.plane(k));
}
inline bool memory_is(const Layout& l, const Memory& m) {
  for (int k = 0; k < l.planes; ++k)
    if (std::memcmp(l.plane(k), m[k].data(), pc::kPlaneBytes) != 0) return false;
  return true;
}
inline int bit(const Memory& m, const Layout& l, int k, int x, int y) {
  return (m[k][l.offset(x, y)] >> (7 - x % 8)) & 1;
}
inline void set_bit(Memory& m, const Layout& l, int k, int x, int y, int v) {
  uint8_t& b = m[k][l.offset(x, y)];
  b = uint8_t(v ? b | (0x80 >> (x % 8)) : b & ~(0x80 >> (x % 8)));
}
// Every plane of pixel (x, y) to colour c, when the pixel is on the screen.
inline void set_pixel(Memory& m, const Layout& l, int x, int y, int c) {
  if (x < 0 || y < 0 || x >= l.width || y >= l.height) return;
  for (int k = 0; k < l.planes; ++k) set_bit(m, l, k, x, y, l.colour_bit(c, k));
}

inline Memory random_memory(const Layout& l, std::mt19937& rng) {
  Memory m(l.planes, std::vector<uint8_t>(pc::kPlaneBytes));
  for (auto& p : m)
    for (size_t i = 0; i < p.size(); i += 4) {
      uint32_t v = rng();
      std::memcpy(p.data() + i, &v, 4);
    }
  return m;
}

struct Case {
  const char* adapter;
  bool narrow;
};
inline void PrintTo(const Case& c, std::ostream* os) {
  *os << c.adapter << (c.narrow ? " narrow" : " wide");
}
inline const Case kCases[] = {
    {"vga", false}, {"vga", true}, {"hercules", false}, {"hercules", true}};

// The toolkit started on the case's adapter, drawing in the case's lane width.
class DriverTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    screen_ = std::make_unique<displaytest::Screen>(GetParam().adapter);
    ASSERT_EQ(screen_->start(), 0);
    tk::blit::narrow_only = GetParam().narrow;
    bool mono = std::string(GetParam().adapter) == "hercules";
    layout_ = Layout{mono ? 1 : 4, 640, mono ? 400 : 480};
  }
  void TearDown() override { tk::blit::narrow_only = false; }
  std::unique_ptr<displaytest::Screen> screen_;
  Layout layout_{};
};

// A random picture on the screen and its model (want_); a test changes both, compares, and puts
// back the lines it touched, which costs far less than a new picture for every case.
class PictureTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    std::mt19937 rng(4711);
    base_ = random_memory(layout_, rng);
    write_memory(layout_, base_);
    want_ = base_;
  }
  // Lines y0 .. y1 - 1 back to the start picture, in the model and on the screen.
  void restore(long long y0, long long y1) {
    const Layout& l = layout_;
    for (long long y = std::max(y0, 0LL); y < std::min<long long>(y1, l.height); ++y)
      for (int k = 0; k < l.planes; ++k) {
        size_t o = l.offset(0, int(y));
        std::copy_n(base_[k].begin() + o, 80, want_[k].begin() + o);
        std::copy_n(base_[k].begin() + o, 80, l.plane(k) + o);
      }
  }
  Memory base_, want_;
};

inline std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  return std::string(info.param.adapter[0] == 'v' ? "Planar" : "Mono") +
         (info.param.narrow ? "Narrow" : "Wide");
}

}  // namespace pixelmodel
