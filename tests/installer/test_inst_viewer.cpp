// The read-me viewer: its rows and scrolling by keys and mouse, its ends, what closes it, and a
// missing or overlong file.
#include <string>

#include "installer/esethelp.h"
#include "tests/installer/inst_fixture.h"

namespace {

using namespace inst_test;
using golden::pixel;

// A file of numbered rows "row 0" ... so that a row on the screen names itself.
std::string rows(int n) {
  std::string t;
  for (int i = 0; i < n; ++i) t += "row " + std::to_string(i) + "\r\n";
  return t;
}

::testing::AssertionResult shows_from(int first) {
  for (int r = 0; r < 6; ++r) {
    const std::string want = "row " + std::to_string(first + r);
    if (auto res = golden::text_at(83, 305 + 15 * r, want, 15, 1); !res) return res;
  }
  return ::testing::AssertionSuccess();
}

class Viewer : public Installer {
 protected:
  void SetUp() override {
    Installer::SetUp();
    dostest::write_file(a() / "dos-read.me", rows(20));
  }
  // A look at the viewer while it waits.
  void then_shows(int first) {
    then([first] { EXPECT_TRUE(shows_from(first)); });
  }
  size_t tones_since(size_t at, const char* tone) { return screens_test::count(since(at), tone); }
};

TEST_F(Viewer, ScrollsByKeysAndBeepsAtItsEnds) {
  const size_t at = mark();
  then_shows(0);
  then_key(kUp);  // at the top: a beep
  then_key(kDown);
  then_shows(1);
  then_key(kPgDn);
  then_shows(6);
  then_keys({kPgDn, kPgDn});  // 11, then the last three rows come up
  then_shows(14);
  then_key(kDown);  // at the end: a beep
  then_key(kPgDn);  // not one step: a beep
  then_key(kPgUp);
  then_shows(9);
  then_key(kEsc);
  keys({letter('A')});
  EXPECT_EQ(tones_since(at, kBeepOk), 3u);
  EXPECT_EQ(pixel(300, 350), 3);  // the plain help box again
  EXPECT_TRUE(golden::text_at(85, 312, inst::onlinehelp[inst::kAbout][0], 1, 3));
  EXPECT_EQ(inst::focused_item(), inst::kAbout);
}

TEST_F(Viewer, ScrollsByTheTopAndBottomOfItsBox) {
  then_click(300, 380);  // lower part: down
  then_shows(1);
  then_click(300, 350);  // between the parts: nothing
  then_shows(1);
  then_click(300, 320);  // upper part: up
  then_shows(0);
  then_click(300, 390, 1);  // a right click closes it
  keys({letter('a')});
  EXPECT_EQ(pixel(300, 350), 3);
}

TEST_F(Viewer, ClosesOnEscAClickOutsideAndTheHotLettersWhichItTakes) {
  const auto disk = disk_c();
  const std::function<void()> closers[] = {
      [this] { then_key(kEsc); },        [this] { then_key(letter('p')); },
      [this] { then_key(letter('D')); }, [this] { then_key(letter('i')); },
      [this] { then_key(letter('S')); }, [this] { then_key(letter('c')); },
      [this] { then_click(40, 40); },    [this] { then_click(600, 350); },
  };
  int i = 0;
  for (const auto& close : closers) {
    then_shows(0);
    close();
    keys({letter('A')});
    EXPECT_EQ(pixel(300, 350), 3) << i;
    EXPECT_EQ(inst::flag_path + inst::flag_device, 2) << i;  // the key did nothing else
    ++i;
  }
  EXPECT_EQ(disk_c(), disk);
  EXPECT_STREQ(inst::Install_path, "C:\\QX2740");
}

TEST_F(Viewer, AMissingFileIsReportedWithTheErrorTone) {
  fs::remove(a() / "dos-read.me");
  const size_t at = mark();
  click(330, 268);  // About Install
  EXPECT_TRUE(result_line(inst::MSG_Not_Found, 4));
  EXPECT_EQ(tones_since(at, kBeepNg), 1u);
  EXPECT_EQ(inst::focused_item(), inst::kAbout);
}

TEST_F(Viewer, ShowsTheFirstFourHundredRowsAndCutsLongOnes) {
  std::string text = rows(450);
  text.replace(0, 5, std::string(70, 'x') + "\tend");  // row 0: 58 characters, then the rest
  dostest::write_file(a() / "dos-read.me", text);
  then([] {
    EXPECT_TRUE(golden::text_at(83, 305, std::string(58, 'x'), 15, 1));
    EXPECT_TRUE(golden::text_at(83, 320, std::string(12, 'x') + "    end", 15, 1));
  });
  for (int k = 0; k < 80; ++k) then_key(kPgDn);
  then([] {
    // The 400th row: the first line took two.
    EXPECT_TRUE(golden::text_at(83, 380, "row 398", 15, 1));
  });
  then_key(kEsc);
  keys({letter('A')});
}

}  // namespace
