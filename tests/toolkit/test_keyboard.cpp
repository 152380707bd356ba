#include <gtest/gtest.h>

#include "pc/keyboard.h"
#include "pc/machine.h"
#include "toolkit/input/keyboard.h"

namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  pc::Machine m{pc::Settings::parse("[clock]\nmode = virtual\n[display]\nfrontend = headless\n")};
  pc::CurrentMachine use{m};
};

TEST_F(KeyboardTest, GetkeyFoldsBiosWordsIntoKeyCodes) {
  struct Case {
    uint16_t word;
    int code;
  };
  const Case cases[] = {
      {0x1E61, 97},      // "a"
      {0x1C0D, 13},      // Enter
      {0x0F09, 9},       // Tab: the character wins over the scan code
      {0x0F00, 0x0F00},  // Shift-Tab
      {0x1900, 0x1900},  // Alt-P
      {0x2D00, 0x2D00},  // Alt-X
      {0x3B00, 0x3B00},  // F1
      {0x1C0A, 10},      // Ctrl-Enter
      {0x00E0, 0xE0},    // a code-page character typed on the numeric pad
      {0x8400, 0x8400},  // Ctrl-PgUp: a high scan code stays a positive code
      {0x0000, -1},      // Ctrl-Break
  };
  for (const Case& c : cases) {
    m.keyboard().push(c.word);
    EXPECT_EQ(tk::getkey(), c.code) << std::hex << c.word;
    EXPECT_EQ(m.keyboard().pending(), 0);
  }
  EXPECT_EQ(tk::getkey(), 0);  // nothing waiting: 0 at once
}

TEST_F(KeyboardTest, KeypressedPeeksAndGetxchTakes) {
  EXPECT_EQ(tk::keypressed(), 0);
  m.keyboard().push(0x1E61);
  EXPECT_EQ(tk::keypressed(), 1);
  EXPECT_EQ(tk::keypressed(), 1);
  EXPECT_EQ(tk::_bioskey(1), 0x1E61);
  EXPECT_EQ(tk::getxch(), 97);
  EXPECT_EQ(tk::keypressed(), 0);
}

TEST_F(KeyboardTest, ShiftStatus) {
  m.keyboard().set_shift_flags(0x00);
  EXPECT_EQ(tk::shiftstatus(3), 0);
  EXPECT_EQ(tk::shiftstatus(255) & 0xFF, 0);
  for (uint8_t f : {0x01, 0x02, 0x03}) {
    m.keyboard().set_shift_flags(f);
    EXPECT_EQ(tk::shiftstatus(3), 1);
  }
  m.keyboard().set_shift_flags(0x60);  // Num Lock and Caps Lock on, no Shift
  EXPECT_EQ(tk::shiftstatus(3), 0);
  EXPECT_EQ(tk::shiftstatus(255), 0x60);
}

}  // namespace
