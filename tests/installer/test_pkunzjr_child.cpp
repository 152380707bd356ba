// pkunzjr started the way the installer starts it: through the DOS child-program service, with
// standard output redirected into PKUNZ.MSG in the target by handle duplication.
#include "ink_version.h"
#include "pc/dos/crt.h"
#include "tests/installer/zip_fixture.h"
#include "tests/pc/test_dos_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace crt = pc::crt;
using dostest::read_file;

class PkunzjrChild : public dostest::DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    fs::copy_file(fs::path(INK_BINARY_DIR) / "tools" / "pkunzjr" / "pkunzjr", a() / "pkunzjr");
    ASSERT_EQ(crt::mkdir("C:\\QX2740"), 0);
  }
  // As the installer: handle 1 into C:\QX2740\PKUNZ.MSG, the tool, handle 1 back. Handle 2
  // goes into C:\ERR.TXT the same way.
  int run(const char* archive) {
    int saved[2];
    const char* files[2] = {"C:\\QX2740\\PKUNZ.MSG", "C:\\ERR.TXT"};
    for (int h = 1; h <= 2; ++h) {
      int fd = crt::open(files[h - 1], crt::kOReadWrite | crt::kOCreate);
      saved[h - 1] = crt::dup(h);
      crt::dup2(fd, h);
      crt::close(fd);
    }
    int status = crt::spawnl("A:\\pkunzjr.com", "PKUNZJR", "-o", archive, "C:\\QX2740\\", nullptr);
    for (int h = 1; h <= 2; ++h) {
      crt::dup2(saved[h - 1], h);
      crt::close(saved[h - 1]);
    }
    return status;
  }
};

TEST_F(PkunzjrChild, UnpacksWithItsOutputInTheFile) {
  ASSERT_TRUE(ziptest::make_zip(
      a() / "inkdesk.zip", {{"INKDESK.CFG", "\n[PORT]\nLPT =  1\n"}, {"PORTLINK.SYS", "driver"}}));
  EXPECT_EQ(run("A:\\inkdesk.zip"), 0);
  EXPECT_EQ(read_file(c() / "QX2740" / "INKDESK.CFG"), "\n[PORT]\nLPT =  1\n");
  EXPECT_EQ(read_file(c() / "QX2740" / "PORTLINK.SYS"), "driver");
  std::string msg = read_file(c() / "QX2740" / "PKUNZ.MSG");
  EXPECT_NE(msg.find("PKUNZJR " INK_VERSION ": unpacking A:\\inkdesk.zip into C:\\QX2740\n"),
            std::string::npos)
      << msg;
  EXPECT_NE(msg.find("2 files unpacked into C:\\QX2740\n"), std::string::npos) << msg;
}

TEST_F(PkunzjrChild, SeesTheParentsFullDrive) {
  ASSERT_TRUE(ziptest::make_zip(a() / "inkdesk.zip", {{"INKDESK.CFG", std::string(400, 'c')}}));
  dos().set_quota('C', 100);  // what the child writes counts against what is left
  EXPECT_EQ(run("A:\\inkdesk.zip"), 1);
  EXPECT_FALSE(fs::exists(c() / "QX2740" / "INKDESK.CFG"));
  EXPECT_NE(read_file(c() / "ERR.TXT").find("INKDESK.CFG: the archive expands beyond the room"),
            std::string::npos);
}

TEST_F(PkunzjrChild, HostileArchiveLeavesNothingOutside) {
  ASSERT_TRUE(ziptest::make_zip(a() / "EVIL.ZIP", {{"OK.TXT", "ok"}, {"..\\..\\EVIL.TXT", "x"}}));
  auto before = ziptest::tree(tmp_.path());
  EXPECT_EQ(run("A:\\EVIL.ZIP"), 3);
  EXPECT_EQ(read_file(c() / "ERR.TXT"),
            "pkunzjr: ..\\..\\EVIL.TXT: refused: holds \"..\", which leads outside the target\n"
            "pkunzjr: the archive was refused; nothing was unpacked\n");
  auto after = ziptest::tree(tmp_.path());
  after.erase("c/QX2740/PKUNZ.MSG");
  after.erase("c/ERR.TXT");
  EXPECT_EQ(after, before);
}

}  // namespace
