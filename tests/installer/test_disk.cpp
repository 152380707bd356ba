// The staged distribution disk: what it holds, that its archive unpacks into a fresh C: with
// the panel's own default settings, that dos-read.me fits the installer's viewer, and that its
// machine settings mount it as the removable A: beside the staged C:.
#include <zip.h>
#include <cstring>
#include <sstream>

#include "panel/panel.h"
#include "panel/printer/config.h"
#include "panel/printer/reset.h"
#include "tests/installer/zip_fixture.h"
#include "tests/pc/test_dos_fixture.h"
#include "tools/pkunzjr/unzip.h"

namespace {

namespace fs = std::filesystem;
using dostest::read_file;

const fs::path kDiskA = fs::path(INK_BINARY_DIR) / "stage" / "disk" / "A";

// The panel reads the unpacked settings in-process: its link starts and ends as the program's.
class Disk : public dostest::DosTest {
 protected:
  void SetUp() override {
    panel::reset_link_for_tests();
    DosTest::SetUp();
  }
  void TearDown() override {
    DosTest::TearDown();
    panel::reset_link_for_tests();
  }
};

TEST_F(Disk, HoldsTheToolTheArchiveAndTheReadMe) {
  for (const char* name : {"pkunzjr", "inkdesk.zip", "dos-read.me", "inkpc.ini"})
    EXPECT_TRUE(fs::is_regular_file(kDiskA / name)) << name;
  std::string why;
  zip_t* za = pkunzjr::open_archive((kDiskA / "inkdesk.zip").string(), &why);
  ASSERT_NE(za, nullptr) << why;
  std::string names;
  for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i)
    names += std::string(zip_get_name(za, zip_uint64_t(i), 0)) + " ";
  EXPECT_EQ(names, "inkdesk inkdesk.hlp SAMPLE.TXT PORTLINK.SYS orvlogo.bmp inkdesk.cfg ");
  ASSERT_EQ(pkunzjr::unpack(za, dos(), "C:\\", pkunzjr::Options{},
                            {[](const std::string&) {}, [](const std::string&) {}}),
            pkunzjr::kDone);
  zip_discard(za);
  EXPECT_NE(fs::status(c() / "INKDESK").permissions() & fs::perms::owner_exec, fs::perms::none);

  // The archive's settings are the panel's defaults, as it writes them when it finds none.
  std::string unpacked = read_file(c() / "INKDESK.CFG");
  fs::create_directories(c() / "FRESH");
  std::strcpy(panel::src_directory, "C:\\FRESH");
  panel::get_config();
  panel::src_directory[0] = '\0';
  EXPECT_EQ(unpacked, read_file(c() / "FRESH" / "INKDESK.CFG"));
}

TEST(DiskReadMe, FitsTheViewer) {
  std::string text = read_file(kDiskA / "dos-read.me");
  std::istringstream in(text);
  int rows = 0;
  for (std::string line; std::getline(in, line); ++rows) {
    ASSERT_FALSE(line.empty()) << "row " << rows;
    EXPECT_EQ(line.back(), '\r') << "row " << rows;  // a DOS text file
    EXPECT_LE(line.size() - 1, 57u) << "row " << rows << ": " << line;
    for (char ch : line) EXPECT_TRUE(ch == '\r' || (ch >= ' ' && ch < 0x7F)) << "row " << rows;
  }
  EXPECT_GT(rows, 20);
  EXPECT_LE(rows, 400);
}

TEST(DiskSettings, MountTheFloppyAndTheHardDisk) {
  std::string error;
  pc::Settings s;
  ASSERT_TRUE(pc::Settings::load((kDiskA / "inkpc.ini").string(), &s, &error)) << error;
  ASSERT_TRUE(s.check(&error)) << error;
  pc::Machine m(s);
  EXPECT_EQ(m.dos().drive_folder('A'), fs::canonical(kDiskA).string());
  EXPECT_EQ(m.dos().drive_folder('C'), fs::canonical(kDiskA / ".." / "C").string());
  EXPECT_TRUE(m.dos().removable('A'));
  EXPECT_FALSE(m.dos().removable('C'));
}

}  // namespace
