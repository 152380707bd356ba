// A line of Hangul and Latin text in the installer's fonts, plain, reversed and framed, compared
// whole with its golden screen.
#include <string>

#include "tests/support/golden.h"
#include "toolkit/display/attr.h"
#include "tools/font/johab.h"

namespace {

TEST(HanGolden, MixedTextInNormalReverseAndFrameAttributes) {
  golden::Screen screen;
  screen.graphics();
  tk::registerhanfont(&tk::_han10md1);
  // Johab has the won sign at 0x5C, so the path's backslash goes in as a byte.
  const std::string han = hanfont::johab("설치할 디렉토리: "),
                    rest = hanfont::johab("  (한글 Hangul 0123)");
  ASSERT_FALSE(han.empty() || rest.empty());
  const std::string line = han + "C:\\QX2740" + rest;
  tk::hsolidbarpxy(0, 0, 639, 479, 7);
  tk::_CW->forecolor = 15;
  tk::_CW->backcolor = 1;
  tk::hputspxy(16, 40, line.c_str());
  tk::hsetreverse(1);
  tk::hputspxy(16, 72, line.c_str());
  tk::hsetreverse(0);
  tk::hsetframe(1);
  tk::hputspxy(16, 104, line.c_str());
  tk::hsetreverse(1);
  tk::hputspxy(16, 136, line.c_str());
  tk::hnormattr();
  // Transparent on the grey: the glyph bits alone, under the frame.
  tk::hsetoutputmode(&tk::_putORfont16);
  tk::_CW->forecolor = 0;
  tk::hsetframe(1);
  tk::hputspxy(16, 168, line.c_str());
  tk::hnormattr();
  tk::hsetoutputmode(&tk::_putfont16);
  EXPECT_TRUE(golden::matches(screen.machine(), "hanline"));
}

}  // namespace
