// The real inkdesk binary, headless, on a copy of the staged hard disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/e2e_screen.h"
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

// LPT1 defaults to the USB printer of this model. With none there, the panel takes its own road
// for a port without a printer, and says once on stderr why there is none.
TEST(PanelRun, WithoutAUsbPrinterThePortErrorShowsAndNoPrinterIsSaid) {
  e2e::Disk disk;
  e2e::Run r = disk.run_panel("wait 30000\nsnap none.png\nkey Enter\nwait 30000\nkey c\n",
                              "[lpt1]\nendpoint = auto\n");
  EXPECT_EQ(r.status, 0) << r.stderr_text;
  EXPECT_EQ(r.stderr_text,
            "inkdesk: LPT1: no printer: no USB printer device names the Color Tessavolen 2740\n");
  const e2e::Image none = e2e_screen::snap(disk, "none.png");
  EXPECT_TRUE(e2e_screen::text_at(none, 170, 170, "Printer port error...!", 4));
  EXPECT_TRUE(e2e_screen::text_at(none, 170, 190, "Check PC & parallel printer ports.", 4));
  EXPECT_EQ(r.trace.find(" bidi1 write "), std::string::npos) << "nothing reached a printer";
}

// The last BIOS video mode the program set, -1 for none.
int last_mode(const std::string& trace) {
  const size_t at = trace.rfind(" mode ");
  return at == std::string::npos ? -1 : std::stoi(trace.substr(at + 6), nullptr, 16);
}

TEST(PanelRun, OnlyAVgaScreenTakesTheLayout) {
  // The layout needs 640 x 480: EGA (350 lines) and Hercules (400) end as no adapter does, with
  // the text mode back (colour 3, monochrome 7) before the message.
  const struct {
    const char* adapter;
    int status, text_mode;
  } cases[] = {{"vga", 0, 3},      {"ega", 1, 3},      {"ega64", 1, -1},
               {"egamono", 1, -1}, {"hercules", 1, 7}, {"none", 1, -1}};
  for (const auto& c : cases) {
    e2e::Disk disk;
    e2e::Run r = disk.run_panel("snap s.png\nkey Alt-X\n",
                                std::string("[video]\nadapter = ") + c.adapter + "\n");
    EXPECT_EQ(r.status, c.status) << c.adapter << ": " << r.stderr_text;
    EXPECT_EQ(last_mode(r.trace), c.text_mode) << c.adapter << ": " << r.trace;
    const bool told =
        r.stderr_text.find("This program runs ONLY ON STANDARD VGA MONITORS!") != std::string::npos;
    EXPECT_EQ(told, c.status == 1) << c.adapter << ": " << r.stderr_text;
    // A refused screen ends before the first key: nothing of the panel is ever shown.
    EXPECT_EQ(std::filesystem::exists(disk.root() / "s.png"), c.status == 0) << c.adapter;
  }
}

TEST(PanelRun, ScriptUsedUpEndsWithStatus3) {
  e2e::Disk disk;
  e2e::Run r = disk.run_panel("key Down\n");
  EXPECT_EQ(r.status, 3);
  EXPECT_FALSE(r.stderr_text.empty());
}

}  // namespace
