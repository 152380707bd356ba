// The real panel's port dialog, headless, by keys and by mouse: a port the PC lacks, a port
// without a printer, and a port with one, kept in inkdesk.cfg.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/e2e_screen.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/trace_order.h"

namespace {

using namespace e2e_screen;

TEST(PanelPort, APortThePcLacksIsRefusedByKeyAndByMouse) {
  for (const char* choose : {"key L\nsnap dialog.png\nkey 3\n", "click 560 310\nclick 385 257\n"}) {
    e2e::Disk disk;
    e2e::Run r = disk.run_panel(std::string(choose) + "snap after.png\nkey Alt-X\n");
    ASSERT_EQ(r.status, 0) << r.stderr_text;
    const e2e::Image after = snap(disk, "after.png");
    EXPECT_TRUE(text_at(after, 70, 408, "LPT 3 was not found on your PC.", 4)) << choose;
    EXPECT_TRUE(text_at(after, 545, 303, "PT = 1", 8)) << choose;
    EXPECT_TRUE(e2e::button_current(after, 0)) << choose;
    EXPECT_EQ(count(r.trace, " tone 500 150\n"), 1) << choose;
    EXPECT_NE(e2e::read_file(disk.panel_dir() / "INKDESK.CFG").find("LPT =           1\r\n"),
              std::string::npos);
  }
}

TEST(PanelPort, APortWithoutAPrinterEndsNotReady) {
  e2e::Disk disk;
  e2e::Run r = disk.run_panel("key l\nkey 2\nsnap a.png\nkey Alt-X\n",
                              "[lpt2]\nendpoint = usblp:/nonexistent/lp9\n");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  const e2e::Image a = snap(disk, "a.png");
  EXPECT_TRUE(status_is(a, " Printer not Ready  "));
  EXPECT_TRUE(text_at(a, 545, 303, "PT = 2", 8));
  EXPECT_EQ(count(r.trace, " bidi2 "), 0);
}

TEST(PanelPort, APortWithAPrinterIsDetectedAgainAndKept) {
  e2e::Disk disk;
  e2e::Run r =
      disk.run_panel("click 560 310\nsnap dialog.png\nclick 320 257\nsnap a.png\nkey Alt-X\n",
                     "[lpt2]\nendpoint = sim\n");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  EXPECT_TRUE(text_at(snap(disk, "dialog.png"), 235, 175, "Choose the port your  ", 0));
  const std::string t = between(r.trace, "dialog.png", "a.png");
  EXPECT_TRUE(trace_order::in_order(t, trace_order::new_port_detection(2)));
  EXPECT_EQ(count(t, " bidi1 "), 0);
  const e2e::Image a = snap(disk, "a.png");
  EXPECT_TRUE(status_is(a, " Printer is Ready   "));
  EXPECT_TRUE(text_at(a, 545, 303, "PT = 2", 8));
  EXPECT_NE(e2e::read_file(disk.panel_dir() / "INKDESK.CFG").find("LPT =           2\r\n"),
            std::string::npos);
}

}  // namespace
