// The setting commands: every one of the 78 numbers as exact bytes on both roads, the variable
// bytes, the quality/transparency pairings, and what happens when the printer is not ready.
#include <gtest/gtest.h>

#include <string>

#include "panel/printer/commands.h"
#include "pc/dos/dos.h"
#include "tests/panel/test_status_fixture.h"

namespace {

using namespace panel;
using printer_test::count;

struct Expected {
  int no;
  const char* bytes;
};

// Written out from the command table, with LINES 60, a black cartridge, pattern No. 1 and
// FACTORY_DEFAULTS 0.
const Expected kCommands[] = {
    {0, "1b 5b 4b 06 00 ff ba 00 00 00 b0"},
    {1, "1b 5b 4b 01 00 06"},
    {2, "a5 00 07 40 e0 e7 01 05 00 00"},
    {3, "a5 00 07 40 e0 e7 01 05 00 01"},
    {4, "a5 00 07 40 e0 e7 01 03 01 00"},
    {5, "a5 00 07 40 e0 e7 01 03 01 01"},
    {6, "a5 00 07 40 e0 e7 01 00 31 02"},
    {7, "a5 00 07 40 e0 e7 01 00 31 1a"},
    {8, "a5 00 07 40 e0 e7 01 00 31 0c"},
    {9, "a5 00 07 40 e0 e7 01 00 31 0d"},
    {10, "a5 00 07 40 e0 e7 01 00 31 03"},
    {11, "a5 00 07 40 e0 e7 01 00 31 01"},
    {12, "a5 00 07 40 e0 e7 01 05 01 00"},
    {13, "a5 00 07 40 e0 e7 01 05 01 20"},
    {14, "a5 00 07 40 e0 e7 01 05 01 30"},
    {15, "a5 00 07 40 e0 e7 01 05 01 40"},
    {16, "a5 00 07 40 e0 e7 01 05 01 60"},
    {17, "a5 00 07 40 e0 e7 01 05 01 c0"},
    {18, "a5 00 07 40 e0 e7 01 05 04 01"},
    {19, "a5 00 07 40 e0 e7 01 05 04 02"},
    {20, "a5 00 07 40 e0 e7 01 05 04 03"},
    {21, "a5 00 07 40 e0 e7 01 05 08 ff"},
    {22, "a5 00 07 40 e0 e7 01 05 06 02"},
    {23, "a5 00 07 40 e0 e7 01 05 06 00"},
    {24, "a5 00 07 40 e0 e7 01 00 6a 0a a5 00 08 40 e0 e7 01 05 03 00 03"},
    {25, "a5 00 07 40 e0 e7 01 00 6a 10 a5 00 08 40 e0 e7 01 05 03 00 03"},
    {26, "a5 00 07 40 e0 e7 01 00 6a 14 a5 00 08 40 e0 e7 01 05 03 00 03"},
    {27, "a5 00 07 40 e0 e7 01 00 6a 05 a5 00 08 40 e0 e7 01 05 03 00 03"},
    {28, "a5 00 07 40 e0 e7 01 00 6a 06 a5 00 08 40 e0 e7 01 05 03 00 06"},
    {29, "a5 00 07 40 e0 e7 01 00 6a 0c a5 00 08 40 e0 e7 01 05 03 00 06"},
    {30, "a5 00 07 40 e0 e7 01 00 6a 18 a5 00 08 40 e0 e7 01 05 03 00 06"},
    {31, "a5 00 07 40 e0 e7 01 00 6a 00 a5 00 08 40 e0 e7 01 05 03 10 05"},
    {32, "a5 00 07 40 e0 e7 01 00 37 00"},
    {33, "a5 00 07 40 e0 e7 01 00 37 01"},
    {34, "a5 00 07 40 e0 e7 01 05 02 01"},
    {35, "a5 00 07 40 e0 e7 01 05 02 00"},
    {36, "a5 00 07 40 e0 e7 01 00 60 00"},
    {37, "a5 00 07 40 e0 e7 01 00 60 01"},
    {38, "a5 00 08 40 e0 e7 01 05 07 00 3c"},
    {39, "a5 00 08 40 e0 e7 01 00 52 00 00"},
    {40, "a5 00 08 40 e0 e7 01 00 52 00 72"},
    {41, "a5 00 08 40 e0 e7 01 00 52 01 52"},
    {42, "a5 00 08 40 e0 e7 01 00 52 01 b2"},
    {43, "a5 00 08 40 e0 e7 01 00 52 01 d2"},
    {44, "a5 00 08 40 e0 e7 01 00 52 01 67"},
    {45, "a5 00 08 40 e0 e7 01 00 52 01 c7"},
    {46, "a5 00 08 40 e0 e7 01 00 52 02 15"},
    {47, "a5 00 08 40 e0 e7 01 00 52 01 e8"},
    {48, "a5 00 08 40 e0 e7 01 00 52 02 35"},
    {49, "a5 00 08 40 e0 e7 01 00 52 00 4e"},
    {50, "a5 00 08 40 e0 e7 01 00 52 00 35"},
    {51, "a5 00 08 40 e0 e7 01 00 52 03 11"},
    {52, "a5 00 08 40 e0 e7 01 00 52 03 71"},
    {53, "a5 00 08 40 e0 e7 01 00 52 03 55"},
    {54, "a5 00 08 40 e0 e7 01 00 52 01 55"},
    {55, "a5 00 08 40 e0 e7 01 00 52 01 95"},
    {56, "a5 00 08 40 e0 e7 01 00 52 01 15"},
    {57, "a5 00 08 40 e0 e7 01 00 52 00 0e"},
    {58, "a5 00 08 40 e0 e7 01 00 52 01 56"},
    {60, "a5 00 04 40 e0 0d 01"},
    {61, "a5 00 06 40 e0 0b 01 00 01"},
    {62, "a5 00 06 40 e0 0b 01 00 02"},
    {63, "a5 00 08 40 e0 0b 04 00 00 00 01"},
    {64, "a5 00 08 40 e0 0b 04 00 00 01 01"},
    {65, "a5 00 05 40 e0 09 01 01"},
    {66, "a5 00 07 40 e0 09 03 02 03 04"},
    {67, "1b 5b 4b 03 00 00 ba 05"},
    {71, "a5 00 07 40 e0 e7 01 00 31 50"},
    {72, "a5 00 07 40 e0 e7 01 00 31 59"},
    {73, "a5 00 07 40 e0 e7 01 00 31 51"},
    {74, "a5 00 07 40 e0 e7 01 00 31 af"},
    {75, "a5 00 07 40 e0 e7 01 00 31 5a"},
    {76, "a5 00 07 40 e0 e7 01 00 31 5b"},
    {77, "a5 00 07 40 e0 e7 01 00 31 63"},
};

class Commands : public printer_test::Link {
 protected:
  Commands() : Link("[lpt2]\nendpoint = sim\n") {}
  void SetUp() override {
    Link::SetUp();
    STATUS = 0;
    INKCOLOR = 1;
  }
  // Sends the command and gives the trace lines it made.
  std::string send(int no, int expect = 0) {
    const size_t at = mark();
    EXPECT_EQ(setting(no), expect) << no;
    return since(at);
  }
};

TEST_F(Commands, EveryCommandIsOneWriteOfItsBytesOverTheChannel) {
  ASSERT_EQ(sizeof kCommands / sizeof kCommands[0], 74u);  // 78 less the four empty numbers
  for (const Expected& e : kCommands) {
    const uint64_t t0 = now();
    const std::string t = send(e.no);
    EXPECT_EQ(count(t, " bidi1 write "), 1) << e.no << "\n" << t;
    EXPECT_EQ(count(t, " bidi1 write " + std::string(e.bytes) + "\n"), 1) << e.no << "\n" << t;
    EXPECT_EQ(now() - t0, 1000u) << e.no;  // the printer gets a second after each command
  }
}

TEST_F(Commands, WithoutTheChannelEveryByteGoesThroughTheBiosToLptLessOne) {
  BIDI_DRV = 0;
  LPT = 2;
  for (const Expected& e : kCommands) {
    const std::string t = send(e.no);
    EXPECT_EQ(count(t, " lpt2 out " + std::string(e.bytes) + "\n"), 1) << e.no << "\n" << t;
    EXPECT_EQ(t.find("bidi"), std::string::npos) << e.no;
    EXPECT_EQ(t.find("lpt1"), std::string::npos) << e.no;
  }
}

TEST_F(Commands, VariableBytesFollowTheGlobals) {
  struct Case {
    int no;
    int16_t *global, value;
    const char* bytes;
  } cases[] = {
      {38, &LINES, 128, "a5 00 08 40 e0 e7 01 05 07 00 80"},
      {38, &LINES, 300, "a5 00 08 40 e0 e7 01 05 07 00 2c"},  // its low byte
      {20, &INKCOLOR, 2, "a5 00 07 40 e0 e7 01 05 05 03"},
      {18, &INKCOLOR, 0, "a5 00 07 40 e0 e7 01 05 04 01"},  // 18 still has its start byte
      {20, &INKCOLOR, 0, "a5 00 07 40 e0 e7 01 05 05 03"},  // 20 keeps the colour one
      {19, &INKCOLOR, 1, "a5 00 07 40 e0 e7 01 05 04 02"},
      {0, &FACTORY_DEFAULTS, 1, "1b 5b 4b 06 00 ff ba 00 00 00 a0"},
      {0, &FACTORY_DEFAULTS, 0, "1b 5b 4b 06 00 ff ba 00 00 00 b0"},
      {63, &BIDI_SET, 2, "a5 00 08 40 e0 0b 04 00 00 00 03"},  // pattern "No. 3", black
      {64, &BIDI_SET, 4, "a5 00 08 40 e0 0b 04 00 00 01 05"},
  };
  for (const Case& k : cases) {
    *k.global = k.value;
    const std::string t = send(k.no);
    EXPECT_EQ(count(t, " bidi1 write " + std::string(k.bytes) + "\n"), 1) << k.no << "\n" << t;
  }
}

TEST_F(Commands, DraftAndTransparencyAreNeverLeftTogether) {
  struct Case {
    int menu, item, value;
    int16_t quality, transparency;
    std::vector<std::string> writes;
  } cases[] = {
      {0, 1, 1, 0, 0, {"05 00 01", "05 06 00"}},  // Draft with transparency: transparency off
      {0, 1, 1, 0, 1, {"05 00 01"}},
      {1, 0, 0, 1, 1, {"05 06 02", "05 00 00"}},  // transparency in Draft: back to LQ
      {1, 0, 0, 0, 1, {"05 06 02"}},
      {0, 1, 0, 1, 0, {"05 00 00"}},
  };
  for (const Case& k : cases) {
    QUALITY = k.quality;
    TRANSPARENCY = k.transparency;
    const size_t at = mark();
    EXPECT_EQ(printCode(k.menu, k.item, k.value), 0);
    const std::string t = since(at);
    EXPECT_EQ(count(t, " bidi1 write "), int(k.writes.size())) << t;
    size_t pos = 0;
    for (const std::string& w : k.writes) {
      pos = t.find(" bidi1 write a5 00 07 40 e0 e7 01 " + w + "\n", pos);
      ASSERT_NE(pos, std::string::npos) << w << "\n" << t;
    }
  }
  // A choice that did not reach the printer takes no partner along, whose success would pass
  // for the choice's.
  for (const Case& k : {cases[0], cases[2]}) {
    QUALITY = k.quality;
    TRANSPARENCY = k.transparency;
    m().dos().fail_call_for_tests(0x40, 0);
    const size_t at = mark();
    EXPECT_EQ(printCode(k.menu, k.item, k.value), -1) << k.menu;
    m().dos().fail_call_for_tests(0, -1);
    EXPECT_EQ(count(since(at), " bidi1 write "), 0) << k.menu;
  }
}

TEST_F(Commands, MenuPositionsPickTheirNumbers) {
  struct Case {
    int menu, item, value, no;
  } cases[] = {
      {0, 0, 0, 0},   {0, 0, 1, 1},   {0, 3, 5, 11}, {0, 3, 6, 71},  {0, 3, 12, 77},
      {0, 4, 5, 17},  {0, 5, 2, 20},  {0, 6, 0, 21}, {1, 1, 7, 31},  {1, 5, 0, 38},
      {1, 6, 0, 39},  {1, 6, 19, 58}, {0, 6, 1, -1}, {1, 0, 2, -1},  {0, 3, 13, -1},
      {1, 6, 20, -1}, {2, 0, 0, -1},  {0, 7, 0, -1}, {0, -1, 0, -1}, {1, 2, -1, -1},
  };
  for (const Case& k : cases)
    EXPECT_EQ(command_number(k.menu, k.item, k.value), k.no)
        << k.menu << "/" << k.item << "/" << k.value;
}

TEST_F(Commands, NoCommandMeansNothingSent) {
  for (int no : {59, 68, 69, 70, -1, 78, 1000}) {
    const std::string t = send(no, -1);
    EXPECT_EQ(t, "") << no;
  }
  // An empty cell of the menu tables is not the factory reset.
  const size_t at = mark();
  EXPECT_EQ(printCode(0, 6, 1), -1);
  EXPECT_EQ(since(at), "");
}

TEST_F(Commands, APrinterThatIsNotReadyGetsNothing) {
  STATUS = 1;
  const uint64_t t0 = now();
  EXPECT_EQ(send(2, -1), "");
  EXPECT_EQ(now(), t0);  // at once, without touching the channel
  STATUS = 0;
  for (const char* fault : {"not-ready on", "busy on", "port-error on"}) {
    sim(fault);
    const uint64_t t1 = now();
    const std::string t = send(2, -1);
    EXPECT_EQ(t.find("write"), std::string::npos) << fault << "\n" << t;
    EXPECT_EQ(now() - t1, 1000u) << fault;
    sim(std::string(fault).replace(std::string(fault).find(" on"), 3, " off"));
  }
}

// A command that does not reach the printer whole is not reported as sent: a channel write
// that fails, or a byte the BIOS reports not taken.
TEST_F(Commands, ACommandThePrinterDidNotGetIsNoSuccess) {
  m().dos().fail_call_for_tests(0x40, 0);
  EXPECT_EQ(setting(2), -1);
  m().dos().fail_call_for_tests(0, -1);
  BIDI_DRV = 0;
  sim("offline on");
  EXPECT_EQ(send(3, -1).find(" lpt1 out"), std::string::npos);
}

TEST_F(Commands, PendingStatusPacketsAreReadAwayBeforeTheCommand) {
  sim("error 41");
  const std::string t = send(4);
  const size_t read = t.find(" bidi1 read a5"), write = t.find(" bidi1 write a5");
  ASSERT_NE(read, std::string::npos) << t;
  EXPECT_LT(read, write);
}

}  // namespace
