// inkdesk.cfg across a whole run of the real panel: read at start-up, rewritten at exit with the
// values the printer reported (with the channel) or the ones remembered (without it), and kept
// whole when the disk is full at exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/e2e_support.h"

namespace {

std::string cfg(int lines, int lpt) {
  char text[512];
  std::snprintf(text, sizeof text,
                "\r\n[PRINTER]\r\nQuality =       0\r\nDirection =     1\r\nPaper =         0\r\n"
                "Tof =           1\r\nTransparency =  1\r\nFont =          1\r\n"
                "Orientation =   0\r\nAutowrap =      1\r\nCrdef =         0\r\n"
                "Lines =         %d\r\nCharacter =     17\r\n\r\n[PORT]\r\nLPT =           %d\r\n",
                lines, lpt);
  return text;
}

TEST(PanelConfig, MissingFileIsCreatedAndRewrittenWithThePrintersValues) {
  e2e::Disk disk;
  std::filesystem::remove(disk.panel_dir() / "inkdesk.cfg");
  e2e::Run r = disk.run_panel("wait 3000\nkey Alt-X\n");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  EXPECT_EQ(e2e::read_file(disk.panel_dir() / "INKDESK.CFG"), cfg(60, 1));
}

TEST(PanelConfig, WithTheChannelThePrinterValuesReplaceTheFile) {
  e2e::Disk disk;
  e2e::write_file(disk.panel_dir() / "INKDESK.CFG", cfg(66, 1));
  e2e::Run r = disk.run_panel("wait 3000\nkey Alt-X\n");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  EXPECT_EQ(e2e::read_file(disk.panel_dir() / "INKDESK.CFG"), cfg(60, 1));
}

TEST(PanelConfig, WithoutTheChannelTheRememberedValuesStay) {
  e2e::Disk disk;
  e2e::write_file(disk.panel_dir() / "INKDESK.CFG", cfg(66, 2));
  std::filesystem::remove(disk.c() / "CONFIG.SYS");
  // The driver is missing: Ignore in the dialog goes on through the BIOS path on LPT2.
  e2e::Run r =
      disk.run_panel("wait 3000\nkey i\nwait 3000\nkey Alt-X\n", "[lpt2]\nendpoint = sim\n");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  EXPECT_EQ(e2e::read_file(disk.panel_dir() / "INKDESK.CFG"), cfg(66, 2));
  EXPECT_EQ(r.trace.find("bidi"), std::string::npos);
}

TEST(PanelConfig, AFullDiskAtExitKeepsTheWholeFileAndSaysSo) {
  e2e::Disk disk;
  std::string comments;
  while (comments.size() < 600 * 1024) comments += "; a comment line the user keeps\r\n";
  const std::string old = comments + cfg(66, 2);
  e2e::write_file(disk.panel_dir() / "INKDESK.CFG", old);
  std::filesystem::remove(disk.c() / "CONFIG.SYS");
  e2e::Run r = disk.run_panel("wait 3000\nkey i\nwait 3000\nkey Alt-X\n",
                              "[lpt2]\nendpoint = sim\n[drive.C]\nquota = 300000\n");
  EXPECT_EQ(r.status, 0) << r.stderr_text;
  EXPECT_EQ(e2e::read_file(disk.panel_dir() / "INKDESK.CFG"), old);
  EXPECT_NE(r.stderr_text.find("the settings could not be saved"), std::string::npos)
      << r.stderr_text;
  for (const auto& e : std::filesystem::directory_iterator(disk.panel_dir()))
    EXPECT_NE(e.path().filename().string().rfind("CFG.", 0), 0u) << e.path();
}

// A read-only inkdesk.cfg, or a read-only cfg.old in the way of the backup, is kept as it is.
TEST(PanelConfig, AReadOnlyFileOrBackupIsKeptAndTheExitSaysSo) {
  namespace fs = std::filesystem;
  for (const char* read_only : {"INKDESK.CFG", "CFG.OLD"}) {
    e2e::Disk disk;
    e2e::write_file(disk.panel_dir() / "INKDESK.CFG", cfg(66, 1));
    e2e::write_file(disk.panel_dir() / "CFG.OLD", "the user's copy\r\n");
    fs::permissions(disk.panel_dir() / read_only,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    e2e::Run r = disk.run_panel("wait 3000\nkey Alt-X\n");
    EXPECT_EQ(r.status, 0) << r.stderr_text;
    EXPECT_EQ(e2e::read_file(disk.panel_dir() / "INKDESK.CFG"), cfg(66, 1)) << read_only;
    EXPECT_EQ(e2e::read_file(disk.panel_dir() / "CFG.OLD"), "the user's copy\r\n") << read_only;
    EXPECT_NE(r.stderr_text.find("the settings could not be saved"), std::string::npos)
        << read_only << r.stderr_text;
    EXPECT_FALSE(fs::exists(disk.panel_dir() / "CFG.NEW")) << read_only;
  }
}

}  // namespace
