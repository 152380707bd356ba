// The real panel's menus and lists, headless against the simulated printer: a setting change
// from key to printer to read-back to screen to inkdesk.cfg, a run of changes through every
// list, the same without the channel, a change the printer never confirms, and the sample
// printout of the default name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2e_screen.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/trace_order.h"

namespace {

using namespace e2e_screen;

// The configuration file the panel writes for these settings.
std::string cfg(int quality, int direction, int paper, int tof, int transparency, int font,
                int orientation, int autowrap, int crdef, int lines, int character) {
  char text[512];
  std::snprintf(text, sizeof text,
                "\r\n[PRINTER]\r\nQuality =       %d\r\nDirection =     %d\r\n"
                "Paper =         %d\r\nTof =           %d\r\nTransparency =  %d\r\n"
                "Font =          %d\r\nOrientation =   %d\r\nAutowrap =      %d\r\n"
                "Crdef =         %d\r\nLines =         %d\r\nCharacter =     %d\r\n\r\n"
                "[PORT]\r\nLPT =           1\r\n",
                quality, direction, paper, tof, transparency, font, orientation, autowrap, crdef,
                lines, character);
  return text;
}

const char kDraft[] = "a5 00 07 40 e0 e7 01 05 00 01";
// Printer Settings, Print Quality, Draft.
const char kDraftKeys[] = "key p\nkey Down\nkey Enter\nkey Down\nkey Enter\nsnap chosen.png\n";

TEST(PanelMenus, DraftGoesToThePrinterIsReadBackShownAndSaved) {
  e2e::Disk disk;
  e2e::Run r = disk.run_panel(std::string("wait 3000\n") + kDraftKeys + "key Esc\nkey Alt-X\n");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  EXPECT_TRUE(trace_order::in_order(
      r.trace, {std::string(" bidi1 write ") + kDraft + "\n", " bidi1 write a5 00 04 50 e0 e7 ee\n",
                " bidi1 read a5 00 17 50 e0 e7 ee 00 00 01 ", " tone 850 100\n", " exit 0\n"}));
  const e2e::Image img = snap(disk, "chosen.png");
  EXPECT_TRUE(text_at(img, 70, 408, "Printer setting OK ", 0));
  EXPECT_EQ(e2e::read_file(disk.panel_dir() / "INKDESK.CFG"),
            cfg(1, 1, 0, 1, 1, 1, 0, 1, 0, 60, 17));
}

TEST(PanelMenus, ARunOfChangesThroughEveryListEndsInTheFile) {
  e2e::Disk disk;
  const std::string script =
      "wait 3000\nkey s\n"
      "key t\nkey Up\nkey Enter\n"  // Transparency Yes
      "key Esc\nkey p\n"
      "key q\nkey Down\nkey Enter\n"            // Draft, and Transparency No with it
      "key b\nkey Up\nkey Enter\n"              // bidirectional On
      "key p\nkey Down\nkey Down\nkey Enter\n"  // paper B5
      "key m\nkey Down\nkey Enter\n"            // top margin 0.50 inch
      "key s\nkey Down\nkey Down\nkey Enter\n"  // maximum ink savings
      "key Esc\nkey s\n"
      "key f\nkey Down\nkey Down\nkey Enter\n"     // Courier 5 cpi
      "key o\nkey Down\nkey Enter\n"               // landscape
      "key a\nkey Up\nkey Enter\n"                 // autowrap ON
      "key d\nkey Down\nkey Enter\n"               // CR=CR+LF
      "key i\ntype 77\nkey Enter\n"                // 77 lines
      "key s\nkey Up\nkey Enter\nsnap last.png\n"  // PC-850
      "key Esc\nkey Alt-X\n";
  e2e::Run r = disk.run_panel(script);
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  const std::vector<std::string> commands = {
      "a5 00 07 40 e0 e7 01 05 06 02",
      kDraft,
      "a5 00 07 40 e0 e7 01 05 06 00",
      "a5 00 07 40 e0 e7 01 03 01 00",
      "a5 00 07 40 e0 e7 01 00 31 0c",
      "a5 00 07 40 e0 e7 01 05 01 30",
      "a5 00 07 40 e0 e7 01 05 05 03",
      "a5 00 07 40 e0 e7 01 00 6a 05 a5 00 08 40 e0 e7 01 05 03 00 03",
      "a5 00 07 40 e0 e7 01 00 37 01",
      "a5 00 07 40 e0 e7 01 05 02 01",
      "a5 00 07 40 e0 e7 01 00 60 01",
      "a5 00 08 40 e0 e7 01 05 07 00 4d",
      "a5 00 08 40 e0 e7 01 00 52 01 95"};
  std::vector<std::string> pieces;
  for (const std::string& c : commands) pieces.push_back(" bidi1 write " + c + "\n");
  EXPECT_TRUE(trace_order::in_order(r.trace, pieces));
  EXPECT_EQ(
      count(r.trace, " bidi1 write a5 00 07 40 ") + count(r.trace, " bidi1 write a5 00 08 40 "),
      int(commands.size()))
      << "and no others";
  EXPECT_TRUE(text_at(snap(disk, "last.png"), 70, 408, "Printer setting OK ", 0));
  EXPECT_EQ(e2e::read_file(disk.panel_dir() / "INKDESK.CFG"),
            cfg(1, 0, 2, 2, 1, 3, 1, 0, 1, 77, 16));
}

TEST(PanelMenus, WithoutTheChannelDraftGoesThroughTheBiosAndIsRemembered) {
  e2e::Disk disk;
  std::filesystem::remove(disk.c() / "CONFIG.SYS");
  // The driver is missing: Ignore in the dialog goes on without the channel.
  e2e::Run r = disk.run_panel(std::string("wait 3000\nkey i\nwait 3000\n") + kDraftKeys +
                              "key Esc\nkey Alt-X\n");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  EXPECT_NE(r.trace.find(std::string(" lpt1 out ") + kDraft + "\n"), std::string::npos) << r.trace;
  EXPECT_EQ(r.trace.find("bidi"), std::string::npos);
  EXPECT_TRUE(text_at(snap(disk, "chosen.png"), 70, 408, "Printer setting OK ", 0));
  EXPECT_EQ(e2e::read_file(disk.panel_dir() / "INKDESK.CFG"),
            cfg(1, 1, 0, 1, 1, 1, 0, 1, 0, 60, 17));
}

TEST(PanelMenus, AChangeThePrinterNeverConfirmsLeavesTheFileAsItWas) {
  e2e::Disk disk;
  e2e::Run r = disk.run_panel(std::string("wait 3000\nsim reply garbled\n") + kDraftKeys +
                              "key Esc\nsim reply normal\nkey Alt-X\n");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  EXPECT_NE(r.trace.find(std::string(" bidi1 write ") + kDraft + "\n"), std::string::npos);
  EXPECT_TRUE(text_at(snap(disk, "chosen.png"), 70, 408, "Current settings are not available.", 4));
  EXPECT_EQ(e2e::read_file(disk.panel_dir() / "INKDESK.CFG"),
            cfg(0, 1, 0, 1, 1, 1, 0, 1, 0, 60, 17));
}

TEST(PanelMenus, EnterOnTheDefaultSampleNamePrintsSampleTxt) {
  e2e::Disk disk;
  e2e::Run r =
      disk.run_panel("wait 3000\nkey Alt-P\nkey p\nkey Enter\nwait 10000\nkey Esc\nkey Alt-X\n");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  const std::string sample = e2e::read_file(disk.panel_dir() / "SAMPLE.TXT");
  ASSERT_GT(sample.size(), 100u);
  // The printer ends a job at each form feed; the jobs in their order.
  std::vector<std::filesystem::path> jobs;
  for (const auto& e : std::filesystem::directory_iterator(disk.root() / "printer-output"))
    jobs.push_back(e.path());
  std::sort(jobs.begin(), jobs.end());
  std::string printed;
  for (const auto& j : jobs) printed += e2e::read_file(j);
  EXPECT_EQ(printed, sample + "\r\f");
}

}  // namespace
