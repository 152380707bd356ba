#pragma once
// A machine with a chosen display adapter and the toolkit started as the programs start it; the
// pixels are read straight from display memory, independently of the drivers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pc/machine.h"
#include "pc/runtime.h"
#include "pc/services.h"
#include "toolkit/display/driver.h"
#include "toolkit/display/image.h"
#include "toolkit/display/surface.h"
#include "toolkit/display/text.h"

namespace displaytest {

inline pc::Settings settings(const std::string& adapter) {
  return pc::Settings::parse(
      "[clock]\nmode = virtual\n[display]\nfrontend = headless\n"
      "[mouse]\ndriver = no\n[video]\nadapter = " +
      adapter + "\n");
}

class Screen {
 public:
  explicit Screen(const std::string& adapter = "vga") : m(settings(adapter)), use(m) {
    m.runtime().set_stderr_echo(false);
    tk::reset_display();
  }
  ~Screen() { tk::reset_display(); }

  // linkhan, inithan, selecthan as both programs do; the graphics result.
  int start(int mode = 0) {
    tk::linkhan(tk::_stdhan_HGCEGA_all_link);
    tk::inithan(tk::initstdhan, mode, nullptr, tk::_ENGMD1_font);
    tk::selecthan(tk::_all_select, tk::_autoselect(tk::_hanmode));
    return tk::hgraphresult();
  }

  // Colour of a pixel of the 16-colour planes at A000h.
  static int pixel(int x, int y) {
    int c = 0;
    for (int k = 0; k < 4; ++k)
      if (pc::vram_plane(k)[y * 80 + x / 8] & (0x80 >> (x % 8))) c |= 1 << k;
    return c;
  }
  // Lit (1) or dark (0) pixel of Hercules page 0.
  static int mono(int x, int y) {
    return (pc::vram_mono()[(y % 4) * 0x2000 + (y / 4) * 80 + x / 8] >> (7 - x % 8)) & 1;
  }
  // Pixels of colour c in the rectangle [x0, x1] x [y0, y1] of the planes.
  static int count(int x0, int y0, int x1, int y1, int c) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += pixel(x, y) == c;
    return n;
  }

  // Runs f; the exit status it ended the program with, or -1 when it returned.
  static int exit_status(const std::function<void()>& f) {
    try {
      f();
    } catch (const pc::ProgramExit& e) {
      return e.status;
    }
    return -1;
  }
  std::string stderr_text() { return m.runtime().stderr_text(); }

  pc::Machine m;
  pc::CurrentMachine use;
};

}  // namespace displaytest
