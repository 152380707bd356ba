// Label routines: sampled backgrounds, the hot letter in red, literal text, long labels, midstr.
#include <gtest/gtest.h>

#include <string>

#include "hbox/hbox.h"
#include "tests/support/golden.h"
#include "toolkit/display/surface.h"
#include "toolkit/display/text.h"

namespace {

using golden::text_at;

class Labels : public ::testing::Test {
 protected:
  void SetUp() override { screen_.graphics(); }
  golden::Screen screen_;
};

TEST_F(Labels, PlainTextTakesItsBackgroundFromUnderTheFirstCell) {
  tk::hsolidbarpxy(0, 0, 300, 40, 3);
  tk::hsolidbarpxy(0, 50, 300, 90, 7);
  hbox::Outprintf(10, 10, "Cyan", 1);
  hbox::Outprintf(10, 60, "Grey", 8);
  EXPECT_TRUE(text_at(10, 10, "Cyan", 1, 3));
  EXPECT_TRUE(text_at(10, 60, "Grey", 8, 7));
  EXPECT_EQ(tk::_CW->forecolor, 8);
  EXPECT_EQ(tk::_CW->backcolor, 7);
}

TEST_F(Labels, PlainTextIsPrintedLiterally) {
  hbox::Outprintf(10, 100, "100% %d %s", 15);
  EXPECT_TRUE(text_at(10, 100, "100% %d %s", 15, 0));
}

TEST_F(Labels, HotLetterIsRepaintedRedInItsOwnCell) {
  tk::hsolidbarpxy(0, 0, 300, 40, 7);
  hbox::Outprintf2(20, 10, " ~Exit       Alt-X ", 8, 1);
  EXPECT_TRUE(text_at(20, 10, " ", 8, 7));
  EXPECT_TRUE(text_at(28, 10, "E", 4, 7));
  EXPECT_TRUE(text_at(36, 10, "xit       Alt-X ", 8, 7));
}

TEST_F(Labels, WithoutFlagOrTildeTheLabelPrintsPlain) {
  struct Case {
    const char* label;
    int flag;
    const char* shown;
  };
  int y = 0;
  for (Case c : {Case{" ~Printer Settings ", 0, " Printer Settings "},
                 Case{" Print Self-Test    ", 1, " Print Self-Test    "}, Case{"end~", 1, "end"}}) {
    hbox::Outprintf2(20, y, c.label, 8, c.flag);
    EXPECT_TRUE(text_at(20, y, c.shown, 8, 0)) << c.label;
    y += 20;
  }
}

TEST_F(Labels, LongLabelsAreCutAndOnlyTheFirstTildeMarksTheHotLetter) {
  const std::string label = "~Ab~cdefghijklmnopqrstuvwxyz0123456789";
  hbox::Outprintf2(0, 200, label.c_str(), 15, 1);
  EXPECT_TRUE(text_at(0, 200, "A", 4, 0));
  EXPECT_TRUE(text_at(8, 200, "bcdefghijklmnopqrstuvwxyz012", 15, 0));
  EXPECT_TRUE(text_at(8 * 29, 200, "          ", 15, 0));  // nothing past 29 characters
}

TEST(Midstr, CopiesAtMostCountCharactersFromAOneBasedStart) {
  struct Case {
    int start, num;
    const char* want;
  };
  for (Case c : {Case{2, 3, "BCD"}, Case{4, 0, "DE"}, Case{2, 10, "BCDE"}, Case{1, 0, "ABCDE"},
                 Case{5, 1, "E"}, Case{6, 2, ""}, Case{0, 2, "AB"}, Case{3, -1, "CDE"}}) {
    char dest[8] = "xxxxxxx";
    EXPECT_EQ(hbox::midstr(dest, "ABCDE", c.start, c.num), dest);
    EXPECT_STREQ(dest, c.want) << "start " << c.start << " num " << c.num;
  }
}

}  // namespace
