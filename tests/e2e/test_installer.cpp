// The real installer, headless, from the staged distribution disk as the removable A: into a
// fresh C:, and then the panel it installed, which finds its driver and the printer on LPT 2.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "tests/e2e/e2e_installer.h"
#include "tests/e2e/e2e_screen.h"
#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using namespace e2e_screen;
using namespace e2e_installer;

TEST(Installer, InstallsFromTheFloppyAndThePanelFindsItsDriverOnLpt2) {
  e2e::Disk disk;
  fresh_c(disk);

  e2e::Run r = disk.run(disk.root() / "disk" / "A" / "inkinst",
                        "snap window.png\nkey Enter\nsnap port.png\nkey 2\nsnap done.png\n"
                        "key Enter\n",
                        kFloppy);
  ASSERT_EQ(r.status, 0) << r.stderr_text << r.trace;
  EXPECT_TRUE(text_at(snap(disk, "window.png"), 205, 210, "C:\\QX2740", 15));
  EXPECT_TRUE(text_at(snap(disk, "port.png"), 170, 160, "< Printer port selection >", 0));
  EXPECT_TRUE(text_at(snap(disk, "done.png"), 140, 120, "Installation complete !", 1));
  EXPECT_EQ(count(r.trace, " tone 500 150"), 0) << r.trace;

  const fs::path dir = disk.panel_dir();
  for (const char* f : {"INKDESK", "INKDESK.HLP", "ORVLOGO.BMP", "SAMPLE.TXT", "PORTLINK.SYS"})
    EXPECT_TRUE(fs::is_regular_file(dir / f)) << f;
  EXPECT_FALSE(fs::exists(dir / "PKUNZ.MSG"));
  EXPECT_NE(e2e::read_file(dir / "INKDESK.CFG").find("\r\n[PORT]\r\nLPT =           2\r\n"),
            std::string::npos);
  EXPECT_EQ(e2e::read_file(disk.c() / "AUTOEXEC.BAT"),
            "@ECHO OFF\r\nPATH C:\\DOS\r\nSET PATH=C:\\QX2740;%PATH%\r\nPROMPT $P$G\r\n");
  EXPECT_EQ(e2e::read_file(disk.c() / "CONFIG.SYS"),
            kConfig + "DEVICE=C:\\QX2740\\PORTLINK.SYS\r\n");
  EXPECT_EQ(e2e::read_file(disk.c() / "AUTOEXEC.BAK"), kAutoexec);
  EXPECT_EQ(e2e::read_file(disk.c() / "CONFIG.BAK"), kConfig);

  // The unpacker gives the program its DOS name.
  e2e::Run p = disk.run(dir / "INKDESK", "snap panel.png\nkey Alt-X\n", "[lpt2]\nendpoint = sim\n");
  ASSERT_EQ(p.status, 0) << p.stderr_text;
  const e2e::Image panel = snap(disk, "panel.png");
  EXPECT_TRUE(status_is(panel, " Printer is Ready   "));
  EXPECT_TRUE(text_at(panel, 545, 303, "PT = 2", 8));
  EXPECT_GT(count(p.trace, " bidi2 write "), 0) << p.trace;
  EXPECT_EQ(count(p.trace, " bidi1 "), 0);
}

// A read-only start-up file, or a read-only backup in the way, is left as it stands: that update
// fails with its tone and message, and the rest of the installation goes on.
TEST(Installer, ReadOnlyStartupFilesAndBackupsAreNotReplaced) {
  const std::string kUsersBackup = "REM the user's own backup\r\n";
  struct Case {
    const char* what;
    const char* read_only;
    bool autoexec_updated, config_updated;
  } cases[] = {
      {"a read-only AUTOEXEC.BAK", "AUTOEXEC.BAK", false, true},
      {"a read-only CONFIG.BAK", "CONFIG.BAK", true, false},
      {"a read-only AUTOEXEC.BAT", "AUTOEXEC.BAT", false, true},
      {"a read-only CONFIG.SYS", "CONFIG.SYS", true, false},
  };
  for (const Case& k : cases) {
    e2e::Disk disk;
    fresh_c(disk);
    const fs::path ro = disk.c() / k.read_only;
    const bool backup = fs::path(k.read_only).extension() == ".BAK";
    if (backup) e2e::write_file(ro, kUsersBackup);
    fs::permissions(ro, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    e2e::Run r = disk.run(floppy(disk) / "inkinst", "key Enter\nkey 2\nkey Enter\n", kFloppy);
    ASSERT_EQ(r.status, 0) << k.what << r.stderr_text;
    EXPECT_EQ(count(r.trace, " tone 500 150"), 1) << k.what << r.trace;
    EXPECT_TRUE(fs::is_regular_file(disk.panel_dir() / "INKDESK")) << k.what;
    const std::string autoexec = e2e::read_file(disk.c() / "AUTOEXEC.BAT");
    EXPECT_EQ(autoexec == kAutoexec, !k.autoexec_updated) << k.what;
    EXPECT_EQ(e2e::read_file(disk.c() / "CONFIG.SYS") == kConfig, !k.config_updated) << k.what;
    // A read-only backup keeps the user's text; a read-only file gets no backup made of it.
    const fs::path bak = fs::path(ro).replace_extension(".BAK");
    EXPECT_EQ(fs::exists(bak) ? e2e::read_file(bak) : "<none>", backup ? kUsersBackup : "<none>")
        << k.what;
    for (const char* left : {"AUTOEXEC.TTT", "CONFIG.TTT"})
      EXPECT_FALSE(fs::exists(disk.c() / left)) << k.what << " " << left;
  }
}

TEST(Installer, ThePathCheckRefusesAFloppyTargetWithItsTone) {
  e2e::Disk disk;
  e2e::Run r = disk.run(disk.root() / "disk" / "A" / "inkinst",
                        "key i\ntype A:\\INK\nkey Enter\nsnap refused.png\nkey c\n", kFloppy);
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  const e2e::Image img = snap(disk, "refused.png");
  EXPECT_TRUE(text_at(img, 93, 376, " Invalid drive or directory !", 4));
  EXPECT_TRUE(text_at(img, 205, 210, "C:\\QX2740", 15));
  EXPECT_EQ(count(r.trace, " tone 500 150\n"), 1);
  EXPECT_EQ(count(r.trace, " tone 2000 150\n"), 1);
}

TEST(Installer, StopsWithoutAVgaAdapter) {
  e2e::Disk disk;
  e2e::Run r = disk.run(disk.root() / "disk" / "A" / "inkinst", "key c\n",
                        std::string(kFloppy) + "[video]\nadapter = ega\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.stderr_text.find("This program runs ONLY STANDARD VGA!"), std::string::npos)
      << r.stderr_text;
}

}  // namespace

namespace {

// Every file below dir with its size and a hash of its bytes (the panel is megabytes: a failed
// comparison must not print it).
std::map<std::string, std::string> contents(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    std::string what = "(folder)";
    if (e.is_regular_file()) {
      const std::string bytes = e2e::read_file(e.path());
      what = std::to_string(bytes.size()) + " bytes, hash " +
             std::to_string(std::hash<std::string>()(bytes));
    }
    out[fs::relative(e.path(), dir).string()] = what;
  }
  return out;
}

TEST(Installer, AFailedReinstallLeavesTheInstalledPanelAsItWas) {
  e2e::Disk disk;
  fresh_c(disk);
  // Start Install, LPT 2, Exit.
  ASSERT_EQ(disk.run(floppy(disk) / "inkinst", "key Enter\nkey 2\nkey Enter\n", kFloppy).status, 0);
  // The panel has kept a setting of the user's since.
  const fs::path cfg_file = disk.panel_dir() / "INKDESK.CFG";
  std::string cfg = e2e::read_file(cfg_file);
  const size_t lines = cfg.find("Lines =         60");
  ASSERT_NE(lines, std::string::npos) << cfg;
  cfg.replace(lines, 18, "Lines =         66");
  e2e::write_file(cfg_file, cfg);
  const auto installed = contents(disk.c());

  const fs::path zip = floppy(disk) / "inkdesk.zip";
  const std::string pristine = e2e::read_file(zip);
  std::string damaged = pristine;
  damaged[5000] = char(damaged[5000] ^ 0x01);
  struct {
    const char* what;
    const std::string& archive;
    const char* more_ini;
  } const cases[] = {{"a drive that fills up", pristine, "[drive.C]\nquota = 1000000\n"},
                     {"byte 5000 of the archive flipped", damaged, ""}};
  for (const auto& k : cases) {
    e2e::write_file(zip, k.archive);
    // Start Install, Overwrite, and Cancel once the failure is shown.
    e2e::Run r = disk.run(floppy(disk) / "inkinst", "key Enter\nkey Enter\nsnap r.png\nkey c\n",
                          std::string(kFloppy) + k.more_ini);
    ASSERT_EQ(r.status, 0) << k.what << "\n" << r.stderr_text;
    EXPECT_TRUE(text_at(snap(disk, "r.png"), 93, 376, " Decompression utility failed.", 4))
        << k.what;
    EXPECT_EQ(contents(disk.c()), installed) << k.what;
    EXPECT_EQ(e2e::read_file(cfg_file), cfg) << k.what;
  }

  // With the archive whole and room for it, the reinstall goes through: Overwrite, LPT 3, Exit.
  e2e::write_file(zip, pristine);
  e2e::Run r =
      disk.run(floppy(disk) / "inkinst", "key Enter\nkey Enter\nkey 3\nkey Enter\n", kFloppy);
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  auto now = contents(disk.c());
  for (const auto& [name, what] : installed) {
    if (name.rfind("QX2740/", 0) == 0 && name != "QX2740/INKDESK.CFG") {
      EXPECT_EQ(now[name], what) << name;
    }
  }
  EXPECT_NE(e2e::read_file(cfg_file).find("\r\n[PORT]\r\nLPT =           3\r\n"),
            std::string::npos);
}

}  // namespace
