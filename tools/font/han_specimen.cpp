// The specimen sheet of the installer's Hangul font: the 2,350 common syllables of KS X 1001,
// drawn by the toolkit through _hputch16x16 on an emulated VGA screen, page by page, and the
// pages' rows joined into one PNG. So what the sheet shows is what the installer shows.
//
// Usage: han_specimen <out.png>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "pc/frontend/png.h"
#include "pc/frontend/scanout.h"
#include "pc/machine.h"
#include "toolkit/display/attr.h"
#include "toolkit/display/driver.h"
#include "toolkit/display/surface.h"
#include "toolkit/display/text.h"
#include "tools/font/johab.h"

namespace {

constexpr int kCell = 20;  // a 16 x 16 glyph with a margin of 2 pixels
constexpr int kColumns = 640 / kCell, kRowsPerPage = 480 / kCell - 1;  // the top row: a heading

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <out.png>\n", argv[0]);
    return 2;
  }
  std::vector<std::string> syllables;
  for (char32_t cp : hanfont::common_syllables()) syllables.push_back(hanfont::johab_of(cp));
  if (syllables.size() != 2350) {
    std::fprintf(stderr, "han_specimen: iconv gives %zu common syllables, not 2350\n",
                 syllables.size());
    return 1;
  }
  pc::Machine m(pc::Settings::parse(
      "[clock]\nmode = virtual\n[display]\nfrontend = headless\n[video]\nadapter = vga\n"));
  pc::CurrentMachine use(m);
  tk::linkhan(tk::_stdhan_EGA_all_link);
  tk::inithan(tk::initstdhan, 3, &tk::_han10md1, tk::_ENGMD1_font);
  tk::selecthan(tk::_all_select, tk::_autoselect(tk::_hanmode));
  if (tk::hgraphresult() < 0) {
    std::fprintf(stderr, "han_specimen: no VGA mode\n");
    return 1;
  }

  const int rows = int(syllables.size() + kColumns - 1) / kColumns;
  pc::Frame sheet, page;
  sheet.width = 640;
  sheet.height = kCell * (rows + 1);
  sheet.pixels.assign(size_t(sheet.width * sheet.height), pc::kPalette16[15]);
  int missing = 0;
  for (int first = 0; first < rows; first += kRowsPerPage) {
    tk::hsolidbarpxy(0, 0, 639, 479, 15);
    tk::_CW->forecolor = 0;
    tk::_CW->backcolor = 15;
    tk::hprintfpxy(2, 2, "_HAN10MD1_font: the 2,350 common syllables, %d a row", kColumns);
    for (int r = 0; r < kRowsPerPage && first + r < rows; ++r)
      for (int c = 0; c < kColumns; ++c) {
        size_t i = size_t((first + r) * kColumns + c);
        if (i >= syllables.size()) break;
        const std::string& s = syllables[i];
        if (s.size() != 2) {
          ++missing;
          continue;
        }
        int x = c * kCell + 2, y = (r + 1) * kCell + 2;
        missing += tk::_hputch16x16(uint8_t(s[0]), uint8_t(s[1]), x, y) != 0;
      }
    pc::scanout(m, page);
    // The heading once, at the top; then this page's rows.
    int from = first == 0 ? 0 : kCell, lines = kCell * (std::min(kRowsPerPage, rows - first) + 1);
    for (int y = from; y < lines; ++y)
      std::copy_n(&page.pixels[size_t(y * 640)], 640,
                  &sheet.pixels[size_t((kCell * first + y) * 640)]);
  }
  std::string error;
  if (!pc::write_png(argv[1], sheet, &error)) {
    std::fprintf(stderr, "han_specimen: %s\n", error.c_str());
    return 1;
  }
  if (missing) {
    std::fprintf(stderr, "han_specimen: %d syllables have no glyph\n", missing);
    return 1;
  }
  return 0;
}
