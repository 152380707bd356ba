// The real inkdesk binary, headless, on a copy of the staged hard disk.
#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

TEST(PanelRun, KeysMoveTheCurrentButtonAndAltXEnds) {
  e2e::Disk disk;
  e2e::Run r = disk.run_panel(
      "snap a.png\n"
      "key Down\nsnap b.png\n"
      "key Up\nkey Up\nsnap c.png\n"
      "key Alt-X\n");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  e2e::Image a, b, c;
  ASSERT_TRUE(e2e::read_png(disk.root() / "a.png", &a));
  ASSERT_TRUE(e2e::read_png(disk.root() / "b.png", &b));
  ASSERT_TRUE(e2e::read_png(disk.root() / "c.png", &c));
  EXPECT_EQ(a.width, 640);
  EXPECT_EQ(a.height, 480);
  EXPECT_TRUE(e2e::button_current(a, 0));
  EXPECT_FALSE(e2e::button_current(a, 1));
  EXPECT_TRUE(e2e::button_current(b, 1));
  EXPECT_FALSE(e2e::button_current(b, 0));
  EXPECT_TRUE(e2e::button_current(c, 3));  // Up from button 0 wraps to Exit
  EXPECT_EQ(a.at(250, 137), kWhite);
  // Graphics mode on, then text mode back before the end.
  size_t g = r.trace.find(" mode 12\n");
  size_t t = r.trace.find(" mode 3\n", g);
  size_t e = r.trace.find(" exit 0\n", t);
  EXPECT_NE(g, std::string::npos) << r.trace;
  EXPECT_NE(t, std::string::npos) << r.trace;
  EXPECT_NE(e, std::string::npos) << r.trace;
}

TEST(PanelRun, NoUsableAdapterEndsWithTheVgaMessage) {
  for (const char* adapter : {"none", "ega64", "egamono"}) {
    e2e::Disk disk;
    e2e::Run r = disk.run_panel("key Alt-X\n", std::string("[video]\nadapter = ") + adapter + "\n");
    EXPECT_EQ(r.status, 1) << adapter;
    EXPECT_NE(r.stderr_text.find("This program runs ONLY ON STANDARD VGA MONITORS!"),
              std::string::npos)
        << adapter << ": " << r.stderr_text;
    EXPECT_EQ(r.trace.find(" mode 12\n"), std::string::npos) << adapter;
  }
}

TEST(PanelRun, HerculesRunsIn640x400) {
  e2e::Disk disk;
  e2e::Run r = disk.run_panel("snap h.png\nkey Alt-X\n", "[video]\nadapter = hercules\n");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  e2e::Image h;
  ASSERT_TRUE(e2e::read_png(disk.root() / "h.png", &h));
  EXPECT_EQ(h.width, 640);
  EXPECT_EQ(h.height, 400);
}

TEST(PanelRun, ScriptUsedUpEndsWithStatus3) {
  e2e::Disk disk;
  e2e::Run r = disk.run_panel("key Down\n");
  EXPECT_EQ(r.status, 3);
  EXPECT_FALSE(r.stderr_text.empty());
}

}  // namespace
