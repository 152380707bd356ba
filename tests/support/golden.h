// Screen checks for tests: a fresh machine with the toolkit in its 16-colour graphics mode, the
// colour index of one pixel, text found by its glyph pixels, and whole screens compared exactly
// with PNG goldens under tests/goldens/.
//
// On a mismatch the actual screen and a difference image (differing pixels red, the rest a
// faded copy of the golden) are written beside the golden as <name>.actual.png and
// <name>.diff.png. INK_UPDATE_GOLDENS=1 writes the goldens instead of comparing.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pc/frontend/png.h"
#include "pc/frontend/scanout.h"
#include "pc/machine.h"
#include "pc/runtime.h"
#include "pc/services.h"
#include "toolkit/display/surface.h"
#include "toolkit/display/text.h"
#include "toolkit/input/mouse.h"

namespace golden {

// A machine on the virtual clock with a temporary folder as drive C:, current for the object's
// lifetime; graphics() starts the toolkit as the panel does.
class Screen {
 public:
  explicit Screen(const std::string& extra_settings = "") {
    char tmpl[] = "/tmp/ink-test-XXXXXX";
    dir_ = mkdtemp(tmpl) ? tmpl : "/tmp";
    m_ = std::make_unique<pc::Machine>(pc::Settings::parse(
        "[lpt1]\nendpoint = sim\n[clock]\nmode = virtual\n[drive.C]\npath = " + dir_ + "\n" +
        extra_settings));
    use_ = std::make_unique<pc::CurrentMachine>(*m_);
    m_->runtime().set_stderr_echo(false);
    tk::mou_reset_for_tests();
    tk::reset_display();
  }
  ~Screen() {
    tk::mou_reset_for_tests();
    tk::reset_display();
    use_.reset();
    m_.reset();
    std::error_code ec;
    if (dir_ != "/tmp") std::filesystem::remove_all(dir_, ec);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  pc::Machine& machine() { return *m_; }
  const std::string& dir() const { return dir_; }  // host folder of drive C:

  void graphics() {
    tk::linkhan(tk::_stdhan_HGCEGA_all_link);
    tk::inithan(tk::initstdhan, 0, nullptr, tk::_ENGMD1_font);
    tk::selecthan(tk::_all_select, tk::_autoselect(tk::_hanmode));
  }

 private:
  std::string dir_;
  std::unique_ptr<pc::Machine> m_;
  std::unique_ptr<pc::CurrentMachine> use_;
};

// Colour index of pixel (x, y) of the 16-colour planar display memory.
inline int pixel(int x, int y) {
  int c = 0;
  for (int k = 0; k < 4; ++k)
    if (pc::vram_plane(k)[y * 80 + x / 8] & (0x80 >> (x % 8))) c |= 1 << k;
  return c;
}

// Text drawn at (x, y) in the 8 x 16 font (rows magnified ymag times): every glyph pixel in fg
// and every other cell pixel in bg (bg -1: any colour but fg).
inline ::testing::AssertionResult text_at(int x, int y, std::string_view text, int fg, int bg = -1,
                                          int ymag = 1) {
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* glyph = tk::_ENGMD1_font + 16 * (static_cast<uint8_t>(text[i]) & 0x7F);
    for (int r = 0; r < 16 * ymag; ++r) {
      for (int c = 0; c < 8; ++c) {
        const int px = x + 8 * static_cast<int>(i) + c, py = y + r, got = pixel(px, py);
        const bool set = glyph[r / ymag] & (0x80 >> c);
        if (set ? got == fg : (bg < 0 ? got != fg : got == bg)) continue;
        return ::testing::AssertionFailure()
               << "\"" << text << "\" at (" << x << ", " << y << "): character " << i << " pixel ("
               << px << ", " << py << ") is " << got << ", glyph bit " << set;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

inline std::string dir() {
  return std::string(INK_SOURCE_DIR) + "/tests/goldens/";
}

inline bool write_png(const std::string& path, int w, int h, const std::vector<uint32_t>& px) {
  pc::Frame f;
  f.width = w, f.height = h, f.pixels = px;
  return pc::write_png(path, f, nullptr);
}

inline bool read_png(const std::string& path, int* w, int* h, std::vector<uint32_t>* px) {
  pc::Frame f;
  if (!pc::read_png(path, &f)) return false;
  *w = f.width, *h = f.height, *px = std::move(f.pixels);
  return true;
}

// Compares what the machine's display shows with tests/goldens/<name>.png.
inline ::testing::AssertionResult matches(pc::Machine& m, const std::string& name) {
  pc::Frame f;
  pc::scanout(m, f);
  const std::string base = dir() + name;
  const char* update = std::getenv("INK_UPDATE_GOLDENS");
  if (update && std::string(update) == "1") {
    if (!write_png(base + ".png", f.width, f.height, f.pixels))
      return ::testing::AssertionFailure() << "cannot write " << base << ".png";
    return ::testing::AssertionSuccess();
  }
  int w = 0, h = 0;
  std::vector<uint32_t> want;
  if (!read_png(base + ".png", &w, &h, &want)) {
    write_png(base + ".actual.png", f.width, f.height, f.pixels);
    return ::testing::AssertionFailure()
           << "no golden " << base << ".png (run with INK_UPDATE_GOLDENS=1 to make it)";
  }
  if (w != f.width || h != f.height) {
    write_png(base + ".actual.png", f.width, f.height, f.pixels);
    return ::testing::AssertionFailure()
           << "screen is " << f.width << "x" << f.height << ", golden " << w << "x" << h;
  }
  size_t differ = 0, first = 0;
  std::vector<uint32_t> diff(want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    if (want[i] != f.pixels[i]) {
      if (!differ++) first = i;
      diff[i] = 0xFF0000u;
    } else {
      diff[i] = (want[i] >> 2) & 0x3F3F3Fu;
    }
  }
  if (!differ) return ::testing::AssertionSuccess();
  write_png(base + ".actual.png", f.width, f.height, f.pixels);
  write_png(base + ".diff.png", w, h, diff);
  return ::testing::AssertionFailure()
         << differ << " pixels differ from " << base << ".png, first at (" << first % w << ", "
         << first / w << "); see " << name << ".actual.png and " << name << ".diff.png";
}

}  // namespace golden
