#pragma once
// inkdesk.cfg tests: drive C: with C:\QX2740 as the program directory, the file's bytes as the
// host sees them, and the result line's red text.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "panel/panel.h"
#include "panel/printer/config.h"
#include "panel/printer/reset.h"
#include "panel/printer/state.h"
#include "pc/dos/dos.h"
#include "pc/runtime.h"
#include "pc/services.h"
#include "test_bidi_machine.h"
#include "toolkit/display/surface.h"
#include "toolkit/display/text.h"

namespace config_test {

using namespace panel;
using bidi_test::Booted;
using bidi_test::TempDrive;

using namespace panel;
using bidi_test::Booted;
using bidi_test::TempDrive;

inline constexpr const char* kMissing = "<missing>";

inline const char kDefaultFile[] =
    "\r\n[PRINTER]\r\n"
    "Quality =       0\r\n"
    "Direction =     1\r\n"
    "Paper =         0\r\n"
    "Tof =           1\r\n"
    "Transparency =  1\r\n"
    "Font =          1\r\n"
    "Orientation =   0\r\n"
    "Autowrap =      1\r\n"
    "Crdef =         0\r\n"
    "Lines =         60\r\n"
    "Character =     17\r\n"
    "\r\n[PORT]\r\n"
    "LPT =           1\r\n";

// The twelve saved globals, in the file's order.
inline std::vector<int> saved() {
  return {QUALITY,     DIRECTION, PAPER, TOF,   TRANSPARENCY, FONT,
          ORIENTATION, AUTOWRAP,  CRDEF, LINES, CHARACTER,    LPT};
}

inline std::string crlf(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out;
}

class Config : public ::testing::Test {
 protected:
  TempDrive c;
  Booted box{c};

  void SetUp() override {
    reset_link_for_tests();
    std::filesystem::create_directories(c.root() / "QX2740");
    std::strcpy(src_directory, "C:\\QX2740");
  }
  void TearDown() override {
    reset_link_for_tests();
    src_directory[0] = '\0';
    tk::reset_display();
  }

  std::string host(const char* name) {
    std::string h;
    EXPECT_TRUE(box.m().dos().resolve(std::string("C:\\QX2740\\") + name, &h));
    return h;
  }
  std::string file(const char* name) {
    std::ifstream in(host(name), std::ios::binary);
    if (!in) return kMissing;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void put_file(const char* name, const std::string& bytes) {
    std::ofstream(host(name), std::ios::binary) << bytes;
  }
  void start_graphics() {
    tk::linkhan(tk::_stdhan_HGCEGA_all_link);
    tk::inithan(tk::initstdhan, 0, nullptr, tk::_ENGMD1_font);
    tk::selecthan(tk::_all_select, tk::_autoselect(tk::_hanmode));
    ASSERT_FALSE(red_result_line());
  }
  // What the program wrote on the standard error handle so far.
  const std::string& stderr_text() { return box.m().runtime().stderr_text(); }
  // Whether the result line (from (70, 408), 16 rows) shows anything in colour 4, red.
  bool red_result_line() {
    for (int y = 408; y < 424; ++y)
      for (int x = 70; x < 70 + 8 * 16; ++x) {
        int colour = 0;
        for (int k = 0; k < 4; ++k)
          if (pc::vram_plane(k)[y * 80 + x / 8] & (0x80 >> (x % 8))) colour |= 1 << k;
        if (colour == 4) return true;
      }
    return false;
  }
};

}  // namespace config_test
