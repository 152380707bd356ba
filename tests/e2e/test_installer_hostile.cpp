// The real installer from the staged A: against an unzip tool that dies and an archive that
// inflates far beyond the target drive: each ends with the unpacking's failure on the result line,
// and drive C: is as it was, with nothing written behind its back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/e2e/e2e_installer.h"
#include "tests/e2e/e2e_screen.h"
#include "tests/e2e/e2e_support.h"
#include "tests/installer/zip_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace e2e_screen;
using namespace e2e_installer;

struct Case {
  const char* what;
  std::function<void(const fs::path& a)> prepare;
  const char* more_ini;
};

TEST(InstallerHostile, AToolThatDiesOrAnArchiveBeyondTheDriveInstallsNothing) {
  const Case cases[] = {
      {"a tool that is killed",
       [](const fs::path& a) {
         e2e::write_file(a / "pkunzjr", "#!/bin/sh\nkill -9 $$\n");
         fs::permissions(a / "pkunzjr", fs::perms::owner_all);
       },
       ""},
      {"sixteen megabytes of zeros on a drive with one free",
       [](const fs::path& a) {
         ASSERT_TRUE(ziptest::make_zip(a / "inkdesk.zip",
                                       {{"INKDESK.CFG", "[PORT]\r\nLPT =           1\r\n"},
                                        {"ZEROS.BIN", std::string(16 << 20, '\0')}}));
       },
       "[drive.C]\nfree = 1000000\n"},
  };
  for (const Case& k : cases) {
    e2e::Disk disk;
    fresh_c(disk);
    k.prepare(floppy(disk));
    e2e::Run r = disk.run(floppy(disk) / "inkinst", "key Enter\nsnap r.png\nkey c\n",
                          std::string(kFloppy) + k.more_ini);
    ASSERT_EQ(r.status, 0) << k.what << "\n" << r.stderr_text;
    EXPECT_TRUE(text_at(snap(disk, "r.png"), 93, 376, " Decompression utility failed.", 4))
        << k.what;
    EXPECT_EQ(ziptest::tree(disk.c()), (std::map<std::string, std::string>{{"AUTOEXEC.BAT", "f 37"},
                                                                           {"CONFIG.SYS", "f 35"}}))
        << k.what;
    EXPECT_EQ(e2e::read_file(disk.c() / "AUTOEXEC.BAT"), kAutoexec) << k.what;
    EXPECT_EQ(e2e::read_file(disk.c() / "CONFIG.SYS"), kConfig) << k.what;
  }
}

}  // namespace
