// The real panel's help viewer and settings overview, headless: F1 and F2 alternating, the ends
// of short and long help files, long lines, and the plain help box after Esc or a right click.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/e2e/e2e_screen.h"
#include "tests/e2e/e2e_support.h"

namespace {

using namespace e2e_screen;

bool plain_help_box(const e2e::Image& img) {
  for (auto [x, y] : {std::pair{30, 334}, std::pair{600, 334}, std::pair{605, 424}})
    if (colour_at(img, x, y) != 3) return false;
  return text_at(img, 70, 340, "Select this option to change printer settings.", 1);
}

// The help area of two snaps is the same.
bool same_help_area(const e2e::Image& a, const e2e::Image& b) {
  for (int y = 329; y <= 429; ++y)
    for (int x = 25; x <= 614; ++x)
      if (a.at(x, y) != b.at(x, y)) return false;
  return true;
}

TEST(PanelHelp, F1AndF2AlternateWithoutTheMainWindowBetween) {
  e2e::Disk disk;
  e2e::Run r = disk.run_panel(
      "key F1\nsnap f1.png\nkey F2\nsnap f2.png\nkey F1\nsnap f1b.png\nkey Esc\nsnap end.png\n"
      "key Alt-X\n");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  const e2e::Image f1 = snap(disk, "f1.png"), f2 = snap(disk, "f2.png"),
                   f1b = snap(disk, "f1b.png"), end = snap(disk, "end.png");
  for (const e2e::Image* help : {&f1, &f1b}) {
    EXPECT_TRUE(text_at(*help, 60, 335, "REMOTE CONTROL PANEL - HELP", 15));
    EXPECT_EQ(colour_at(*help, 590, 380), 1);
  }
  EXPECT_TRUE(text_at(f2, 50, 340, "Quality   :", 15));
  EXPECT_TRUE(text_at(f2, 143, 340, "LQ", 14));
  EXPECT_EQ(colour_at(f2, 590, 380), 8);
  // The buttons stay dimmed the whole time: no current button, no red letters.
  for (const e2e::Image* img : {&f1, &f2, &f1b}) {
    EXPECT_FALSE(e2e::button_current(*img, 0));
    EXPECT_TRUE(text_at(*img, 246, 105, " Printer Settings ", 8));
  }
  EXPECT_TRUE(plain_help_box(end));
  EXPECT_TRUE(e2e::button_current(end, 0));
  // The overview reads the settings when it opens.
  EXPECT_EQ(count(between(r.trace, "f1.png", "f2.png"), " bidi1 write a5 00 04 50 e0 e7 ee\n"), 1);
}

TEST(PanelHelp, AShortHelpOnlyBeepsWhenScrolled) {
  e2e::Disk disk;
  e2e::write_file(disk.panel_dir() / "inkdesk.hlp",
                  "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\n");
  e2e::Run r =
      disk.run_panel("key F1\nsnap a.png\nkey Down\nkey PgDn\nsnap b.png\nkey Esc\nkey Alt-X\n");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  const std::string t = between(r.trace, "a.png", "b.png");
  EXPECT_EQ(count(t, " tone 850 100\n"), 2) << t;
  EXPECT_EQ(count(t, " tone 500 "), 0);
  const e2e::Image a = snap(disk, "a.png"), b = snap(disk, "b.png");
  EXPECT_TRUE(text_at(a, 60, 410, "six", 15));
  EXPECT_TRUE(same_help_area(a, b));
}

TEST(PanelHelp, ALongHelpEndsAtRow200AndLongLinesTakeTwoRows) {
  e2e::Disk disk;
  std::string help = std::string(64, 'a') + std::string(36, 'b') + "\r\n";
  char line[32];
  for (int i = 1; i < 300; ++i) {
    std::snprintf(line, sizeof line, "line %03d\r\n", i);
    help += line;
  }
  e2e::write_file(disk.panel_dir() / "inkdesk.hlp", help);
  std::string script = "key F1\nsnap top.png\n";
  for (int i = 0; i < 40; ++i) script += "key PgDn\n";  // the last one is past the end
  script += "snap end.png\nkey Down\nsnap after.png\nkey Esc\nsnap esc.png\n";
  script += "key F1\nclick 300 380 right\nsnap right.png\nkey Alt-X\n";
  e2e::Run r = disk.run_panel(script);
  ASSERT_EQ(r.status, 0) << r.stderr_text;

  const e2e::Image top = snap(disk, "top.png"), end = snap(disk, "end.png");
  EXPECT_TRUE(text_at(top, 60, 335, std::string(64, 'a'), 15));
  EXPECT_TRUE(text_at(top, 60, 350, std::string(36, 'b'), 15));
  EXPECT_TRUE(text_at(top, 60, 365, "line 001", 15));
  // 201 rows: the 100-character line's two, then lines 1 to 199.
  EXPECT_TRUE(text_at(end, 60, 335, "line 194", 15));
  EXPECT_TRUE(text_at(end, 60, 410, "line 199", 15));
  EXPECT_EQ(count(between(r.trace, "top.png", "end.png"), " tone 850 100\n"), 1);
  EXPECT_EQ(count(between(r.trace, "end.png", "after.png"), " tone 850 100\n"), 1);
  EXPECT_TRUE(same_help_area(end, snap(disk, "after.png")));
  EXPECT_TRUE(plain_help_box(snap(disk, "esc.png")));
  EXPECT_TRUE(plain_help_box(snap(disk, "right.png")));
}

}  // namespace
