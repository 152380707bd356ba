// The real panel used roughly: Alt-X (also what closing the window sends) from every screen it
// can open, and the result line after one failure follows another.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/e2e_screen.h"
#include "tests/e2e/e2e_support.h"

namespace {

using namespace e2e_screen;

// Landscape, chosen first, so that the file shows whether the settings were saved.
const char kLandscape[] = "wait 3000\nkey s\nkey o\nkey Down\nkey Enter\nkey Esc\n";

TEST(PanelHostile, AltXEndsTheProgramFromEveryScreenWithTheSettingsSaved) {
  struct Case {
    const char* where;
    const char* keys;  // from the main window to the screen
  } cases[] = {
      {"help viewer", "key F1\n"},
      {"overview", "key F2\n"},
      {"port dialog", "key L\n"},
      {"port dialog from a menu", "key Alt-P\nkey l\n"},
      {"port dialog from a list", "key p\nkey q\nkey L\n"},
      {"help viewer from a list", "key p\nkey q\nkey F1\n"},
      {"overview from a menu", "key p\nkey F2\n"},
      {"defaults confirmation", "key p\nkey d\nkey Enter\n"},
      {"ink counter confirmation", "key c\nkey s\n"},
      {"lines per page field", "key s\nkey i\n"},
      {"sample file name field", "key Alt-P\nkey p\n"},
      {"printout waiting for the printer", "key Alt-P\nkey p\nsim offline on\nkey Enter\n"},
  };
  for (const Case& c : cases) {
    e2e::Disk disk;
    const e2e::Run r = disk.run_panel(std::string(kLandscape) + c.keys +
                                      "key Alt-X\nsnap still.png\nkey Esc\nkey Esc\nkey Esc\n"
                                      "key Esc\nkey Alt-X\n");
    EXPECT_EQ(r.status, 0) << c.where << ": " << r.stderr_text;
    EXPECT_FALSE(std::filesystem::exists(disk.root() / "still.png"))
        << c.where << ": the first Alt-X did not end the program";
    EXPECT_NE(e2e::read_file(disk.panel_dir() / "INKDESK.CFG").find("Orientation =   1\r\n"),
              std::string::npos)
        << c.where;
  }
}

// Alt-X in the start-up error dialog leaves as Cancel does: nothing was changed to be saved.
TEST(PanelHostile, AltXLeavesTheStartUpErrorDialogAsCancel) {
  e2e::Disk disk;
  const e2e::Run r = disk.run_panel("key Alt-X\nsnap still.png\nkey c\n", "[sim]\nid = Foo\n");
  EXPECT_EQ(r.status, 0) << r.stderr_text;
  EXPECT_FALSE(std::filesystem::exists(disk.root() / "still.png"));
}

// The result line holds exactly this text in its colour, the rest of its 56 cells blank.
::testing::AssertionResult result_line_is(const e2e::Image& img, const std::string& text,
                                          int colour) {
  if (auto r = text_at(img, 70, 408, text, colour); !r) return r;
  for (int y = 408; y < 424; ++y)
    for (int x = 70 + 8 * int(text.size()); x < 70 + 8 * 56; ++x)
      if (img.at(x, y) != kPalette16[3])
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is not blank";
  return ::testing::AssertionSuccess();
}

// "File not found !" from the help viewer, where a longer text stood, shows alone.
TEST(PanelHostile, AShortFailureTextReplacesALongerOneWhole) {
  e2e::Disk disk;
  std::filesystem::remove(disk.panel_dir() / "inkdesk.hlp");
  const e2e::Run r = disk.run_panel("wait 3000\nkey L\nkey 3\nkey F1\nsnap r.png\nkey Alt-X\n");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  EXPECT_TRUE(result_line_is(snap(disk, "r.png"), "File not found !", 4));
}

}  // namespace
