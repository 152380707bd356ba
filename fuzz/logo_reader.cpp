// Fuzz target: any bytes as orvlogo.bmp. Drawing must stay inside the rectangle the two header
// bytes give (width rounded up to even, at most 256 x 255 pixels above end_y) and never touch
// memory outside the picture.
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "fuzz/drive_machine.h"
#include "fuzz/machine.h"
#include "panel/logo.h"
#include "panel/panel.h"
#include "pc/machine.h"
#include "pc/runtime.h"
#include "pc/services.h"
#include "toolkit/display/driver.h"
#include "toolkit/display/surface.h"
#include "toolkit/display/text.h"

namespace fuzz_logo {

namespace {

fuzz_support::DriveMachine& box() {
  static fuzz_support::DriveMachine b("logo");
  return b;
}

// Planes hold pixel (x, y) at byte y * 80 + x / 8, bit 7 - x % 8. The screen was clear before
// the picture, so no bit may be set outside its rectangle. Rows are tested eight bytes at a
// time and only set bytes looked at pixel by pixel.
FUZZ_HELPER bool only_inside(int x0, int y0, int x1, int y1) {
  for (int k = 0; k < 4; ++k) {
    const uint8_t* plane = pc::vram_plane(k);
    for (int y = 0; y < 480; ++y) {
      const uint8_t* row = plane + y * 80;
      uint64_t any = 0;
      for (int w = 0; w < 80; w += 8) {
        uint64_t v;
        std::memcpy(&v, row + w, 8);
        any |= v;
      }
      if (!any) continue;
      if (y < y0 || y > y1) return false;
      for (int b = 0; b < 80; ++b)
        for (int bit = 0; bit < 8 && row[b]; ++bit)
          if ((row[b] & (0x80 >> bit)) && (b * 8 + bit < x0 || b * 8 + bit > x1)) return false;
    }
  }
  return true;
}

}  // namespace

bool one(const uint8_t* data, size_t size) {
  static const std::string file = (box().root() / "QX2740" / "ORVLOGO.BMP").string();
  fuzz_support::put_file(file, data, size);
  pc::Machine& m = box().machine();
  pc::CurrentMachine use(m);
  tk::reset_display();
  tk::linkhan(tk::_stdhan_HGCEGA_all_link);
  tk::inithan(tk::initstdhan, 0, nullptr, tk::_ENGMD1_font);  // sets the mode: a clear screen
  tk::selecthan(tk::_all_select, tk::_autoselect(tk::_hanmode));
  std::strcpy(panel::src_directory, "C:\\QX2740");

  int width = size > 18 ? data[18] : 0, height = size > 22 ? data[22] : 0;
  // Two places, by the parity of the length: the panel's own, and one where the picture runs
  // off the right and top edges.
  static const int kPlaces[2][2] = {{22, 328}, {600, 40}};
  const int* p = kPlaces[size & 1];
  panel::disp_logo(p[0], p[1], "orvlogo.bmp");
  int x1 = p[0] + ((width + 1) / 2) * 2 - 1, y0 = p[1] - height + 1;
  bool ok = only_inside(p[0], y0, x1, p[1]);
  ok = fuzz_support::close_program_handles() == 0 && ok;  // the picture's file is closed again
  panel::src_directory[0] = '\0';
  tk::reset_display();
  return ok;
}

}  // namespace fuzz_logo

#ifndef INK_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_logo::one(data, size)) __builtin_trap();
  return 0;
}
#endif
