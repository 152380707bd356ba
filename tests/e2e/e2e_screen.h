// Looking at the real panel's snaps and trace: texts by their pixels against the toolkit's own
// font data, colour indexes, the status box, and pieces of the trace.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "pc/frontend/scanout.h"
#include "tests/e2e/e2e_support.h"

namespace e2e_screen {

using pc::kPalette16;

// The 8 x 16 glyphs as the toolkit has them, read from the font's source.
inline const std::vector<uint8_t>& font() {
  static const std::vector<uint8_t> glyphs = [] {
    std::string src = e2e::read_file(std::string(INK_SOURCE_DIR) + "/assets/fonts/engmd1_font.cpp");
    std::vector<uint8_t> g;
    size_t at = src.find('{', src.find("_ENGMD1_font[2048]"));
    for (size_t end = src.find("};", at); at < end; ++at) {
      if (src.compare(at, 2, "//") == 0) {
        at = src.find('\n', at);
        continue;
      }
      if (src.compare(at, 2, "0x") == 0) g.push_back(uint8_t(std::strtoul(&src[at], nullptr, 16)));
    }
    return g;
  }();
  return glyphs;
}

// Every glyph pixel of the text at (x, y) in the colour, and no other cell pixel in it.
inline ::testing::AssertionResult text_at(const e2e::Image& img, int x, int y,
                                          const std::string& text, int colour) {
  if (font().size() != 2048) return ::testing::AssertionFailure() << "font not read";
  for (size_t i = 0; i < text.size(); ++i) {
    for (int r = 0; r < 16; ++r) {
      for (int c = 0; c < 8; ++c) {
        const bool set = font()[16 * (uint8_t(text[i]) & 0x7F) + size_t(r)] & (0x80 >> c);
        const int px = x + 8 * int(i) + c, py = y + r;
        if (set == (img.at(px, py) == kPalette16[colour])) continue;
        return ::testing::AssertionFailure()
               << "\"" << text << "\" character " << i << " at (" << px << ", " << py << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The status box shows this text: white when ready, magenta otherwise.
inline ::testing::AssertionResult status_is(const e2e::Image& img, const std::string& text) {
  return text_at(img, 30, 120, text, text == " Printer is Ready   " ? 15 : 5);
}

inline e2e::Image snap(const e2e::Disk& disk, const std::string& name) {
  e2e::Image img;
  EXPECT_TRUE(e2e::read_png(disk.root() / name, &img)) << name;
  if (img.width == 0) img = e2e::Image{640, 480, std::vector<uint32_t>(640 * 480, 0)};
  return img;
}

inline int colour_at(const e2e::Image& img, int x, int y) {
  for (int i = 0; i < 16; ++i)
    if (img.at(x, y) == kPalette16[i]) return i;
  return -1;
}

// The trace between the lines naming two snaps.
inline std::string between(const std::string& trace, const std::string& a, const std::string& b) {
  size_t from = trace.find(" snap " + a), to = trace.find(" snap " + b);
  if (from == std::string::npos || to == std::string::npos || to < from) return "<no snaps>";
  return trace.substr(from, to - from);
}

// The clock time of the first trace line holding the words.
inline long time_of(const std::string& trace, const std::string& words) {
  size_t at = trace.find(words);
  if (at == std::string::npos) return -1;
  return std::atol(trace.c_str() + trace.rfind('\n', at) + 1);
}

inline int count(const std::string& text, const std::string& needle) {
  int n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

}  // namespace e2e_screen
