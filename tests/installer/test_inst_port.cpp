// The port written into the unpacked inkdesk.cfg, whatever fails on the way; the redirection of
// standard output into PKUNZ.MSG; the unzip tool's command tail.
#include <algorithm>
#include <cstring>

#include "installer/inst.h"
#include "installer/port_config.h"
#include "installer/procedure.h"
#include "panel/panel.h"
#include "panel/printer/config.h"
#include "panel/printer/reset.h"
#include "panel/printer/state.h"
#include "pc/dos/crt.h"
#include "pc/dos/replace.h"
#include "tests/installer/zip_fixture.h"
#include "tests/pc/test_dos_fixture.h"

namespace {

namespace fs = std::filesystem;
using dostest::read_file;
using dostest::write_file;

const std::string kCfg = "\n[PRINTER]\nQuality =       1\nLPT =           1\n" +
                         std::string(100, 'x') + "LPT = in a long line\n" +
                         std::string("a\0b\n", 4) + "\n[PORT]\nLPT =           1\n";

class PortConfig : public dostest::DosTest {
 protected:
  void SetUp() override {
    panel::reset_link_for_tests();  // the panel reads the file in-process
    DosTest::SetUp();
    write_file(dir() / "INKDESK.CFG", kCfg);
  }
  void TearDown() override {
    pc::crt::replace_stop_after_for_tests(0);
    DosTest::TearDown();
    panel::reset_link_for_tests();
  }
  fs::path dir() const { return c() / "QX2740"; }
  // The file as the text stream writes it: CR LF line ends.
  static std::string crlf(const std::string& lf) {
    std::string out;
    for (char ch : lf) out += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    return out;
  }
  std::vector<std::string> names() {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(dir())) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
  }
};

TEST_F(PortConfig, EveryLptLineGetsThePortAndTheRestStaysByteForByte) {
  EXPECT_EQ(inst::write_port("C:\\QX2740\\", 2), 0);
  // The long line comes in pieces of 79: the piece holding "LPT =" is replaced.
  const std::string want = "\n[PRINTER]\nQuality =       1\nLPT =           2\n" +
                           std::string(79, 'x') + "LPT =           2\n" + std::string("a\0b\n", 4) +
                           "\n[PORT]\nLPT =           2\n";
  EXPECT_EQ(read_file(dir() / "INKDESK.CFG"), crlf(want));
  EXPECT_EQ(names(), std::vector<std::string>{"INKDESK.CFG"});
}

TEST_F(PortConfig, WhatFollowsACtrlZStaysAsItStands) {
  const std::string tail = "\x1a[PORT]\nLPT =           1\nrest\n";
  write_file(dir() / "INKDESK.CFG", "[PRINTER]\r\nLPT =           1\r\n" + tail);
  EXPECT_EQ(inst::write_port("C:\\QX2740\\", 3), 0);
  EXPECT_EQ(read_file(dir() / "INKDESK.CFG"), "[PRINTER]\r\nLPT =           3\r\n" + tail);
}

TEST_F(PortConfig, ADiskThatFillsAtAnyByteKeepsTheOldFileWhole) {
  ASSERT_EQ(inst::write_port("C:\\QX2740\\", 2), 0);
  const std::string done = read_file(dir() / "INKDESK.CFG");
  for (long long n = 0; n <= long(done.size()) + 8; ++n) {
    write_file(dir() / "INKDESK.CFG", kCfg);
    dos().set_quota('C', n);
    const int result = inst::write_port("C:\\QX2740\\", 2);
    dos().set_quota('C', -1);
    EXPECT_EQ(result == 0, n >= long(done.size())) << n;
    EXPECT_EQ(read_file(dir() / "INKDESK.CFG"), result == 0 ? done : kCfg) << n;
    EXPECT_EQ(names(), std::vector<std::string>{"INKDESK.CFG"}) << n;
  }
}

TEST_F(PortConfig, NoFileOrNoTemporaryFileWritesNothing) {
  fs::remove(dir() / "INKDESK.CFG");
  EXPECT_EQ(inst::write_port("C:\\QX2740\\", 3), 1);
  EXPECT_TRUE(names().empty());
  write_file(dir() / "INKDESK.CFG", kCfg);
  fs::create_directory(dir() / "XXX.XXX");
  EXPECT_EQ(inst::write_port("C:\\QX2740\\", 3), 1);
  EXPECT_EQ(read_file(dir() / "INKDESK.CFG"), kCfg);
}

TEST_F(PortConfig, AFailureAtAnyStepKeepsTheOldFileWhole) {
  struct {
    const char* what;
    long long quota;
    int fail_rename;  // -1: none; 0 the first rename, 1 the second
  } const cases[] = {{"a disk full half-way", 100, -1},
                     {"the old file cannot become the backup", -1, 0},
                     {"the new file cannot take the name", -1, 1}};
  for (const auto& k : cases) {
    write_file(dir() / "INKDESK.CFG", kCfg);
    dos().set_quota('C', k.quota);
    dos().fail_call_for_tests(0x56, k.fail_rename);
    EXPECT_EQ(inst::write_port("C:\\QX2740\\", 2), 2) << k.what;
    dos().set_quota('C', -1);
    dos().fail_call_for_tests(0x56, -1);
    EXPECT_EQ(read_file(dir() / "INKDESK.CFG"), kCfg) << k.what;
    EXPECT_EQ(names(), std::vector<std::string>{"INKDESK.CFG"}) << k.what;
  }
}

TEST_F(PortConfig, ARewriteStoppedBetweenItsRenamesIsFoundByThePanel) {
  pc::crt::replace_stop_after_for_tests(2);  // the old file under the backup name, no new one
  inst::write_port("C:\\QX2740\\", 3);
  pc::crt::replace_stop_after_for_tests(0);
  ASSERT_FALSE(fs::exists(dir() / "INKDESK.CFG"));
  std::strcpy(panel::src_directory, "C:\\QX2740");
  panel::get_config();
  panel::src_directory[0] = '\0';
  EXPECT_EQ(panel::LPT, 1);
  EXPECT_EQ(read_file(dir() / "INKDESK.CFG"), kCfg);
}

using Redirect = dostest::DosTest;

TEST_F(Redirect, StandardOutputGoesIntoTheMessageFileAndBack) {
  ASSERT_EQ(pc::crt::mkdir("C:\\QX2740"), 0);
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(inst::shutdown_stdout(1, "C:\\QX2740"), 1);
    char text[] = "progress\n";
    pc::Regs r;
    r.ax = 0x4000;
    r.bx = 1;
    r.cx = uint16_t(std::strlen(text));
    pc::int21(r, text);
    EXPECT_FALSE(r.cf);
    EXPECT_EQ(inst::shutdown_stdout(0, "C:\\QX2740"), 1);
    EXPECT_EQ(read_file(c() / "QX2740" / "PKUNZ.MSG"), "progress\n");  // made anew each time
  }
  EXPECT_EQ(inst::shutdown_stdout(1, "C:\\MISSING"), 0);
  EXPECT_EQ(inst::shutdown_stdout(0, "C:\\MISSING"), 1);  // nothing to put back
}

TEST_F(Redirect, TheToolGetsTheArchiveAndTheTargetWithItsBackslash) {
  fs::copy_file(fs::path(INK_BINARY_DIR) / "tools" / "pkunzjr" / "pkunzjr", a() / "pkunzjr");
  ASSERT_TRUE(ziptest::make_zip(a() / "inkdesk.zip", {{"PORTLINK.SYS", "driver"}}));
  ASSERT_EQ(pc::crt::mkdir("C:\\QX2740"), 0);
  EXPECT_EQ(inst::unzip_program("inkdesk.zip", "A:\\", "C:\\qx2740\\"), 0);
  EXPECT_EQ(read_file(c() / "QX2740" / "PORTLINK.SYS"), "driver");
  EXPECT_NE(
      read_file(c() / "QX2740" / "PKUNZ.MSG").find("unpacking A:\\inkdesk.zip into C:\\QX2740\n"),
      std::string::npos);
  EXPECT_EQ(inst::unzip_program("other.zip", "A:\\", "C:\\QX2740\\"), 1);
}

}  // namespace
