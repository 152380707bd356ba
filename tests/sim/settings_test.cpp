// Every setting command the panel sends shows in the options reply, in the printer's own codes.
#include <gtest/gtest.h>

#include <string>

#include "sim/engine.h"
#include "tests/sim/sim_helpers.h"

using namespace simtest;

namespace {

struct Case {
  int no;
  const char* command;
  int offset;            // first options reply byte it shows in
  const char* expected;  // the bytes there
};

// Command numbers and bytes as the panel's table has them.
const Case kCases[] = {
    {2, "A5 00 07 40 E0 E7 01 05 00 00", 9, "00"},
    {3, "A5 00 07 40 E0 E7 01 05 00 01", 9, "01"},
    {4, "A5 00 07 40 E0 E7 01 03 01 00", 10, "00"},
    {5, "A5 00 07 40 E0 E7 01 03 01 01", 10, "01"},
    {6, "A5 00 07 40 E0 E7 01 00 31 02", 11, "02"},
    {7, "A5 00 07 40 E0 E7 01 00 31 1A", 11, "1A"},
    {8, "A5 00 07 40 E0 E7 01 00 31 0C", 11, "0C"},
    {9, "A5 00 07 40 E0 E7 01 00 31 0D", 11, "0D"},
    {10, "A5 00 07 40 E0 E7 01 00 31 03", 11, "03"},
    {11, "A5 00 07 40 E0 E7 01 00 31 01", 11, "01"},
    {71, "A5 00 07 40 E0 E7 01 00 31 50", 11, "50"},
    {72, "A5 00 07 40 E0 E7 01 00 31 59", 11, "59"},
    {73, "A5 00 07 40 E0 E7 01 00 31 51", 11, "51"},
    {74, "A5 00 07 40 E0 E7 01 00 31 AF", 11, "AF"},
    {75, "A5 00 07 40 E0 E7 01 00 31 5A", 11, "5A"},
    {76, "A5 00 07 40 E0 E7 01 00 31 5B", 11, "5B"},
    {77, "A5 00 07 40 E0 E7 01 00 31 63", 11, "63"},
    {12, "A5 00 07 40 E0 E7 01 05 01 00", 12, "00"},
    {13, "A5 00 07 40 E0 E7 01 05 01 20", 12, "20"},
    {14, "A5 00 07 40 E0 E7 01 05 01 30", 12, "30"},
    {15, "A5 00 07 40 E0 E7 01 05 01 40", 12, "40"},
    {16, "A5 00 07 40 E0 E7 01 05 01 60", 12, "60"},
    {17, "A5 00 07 40 E0 E7 01 05 01 C0", 12, "C0"},
    {18, "A5 00 07 40 E0 E7 01 05 04 01", 24, "01"},
    {19, "A5 00 07 40 E0 E7 01 05 04 02", 24, "02"},
    {20, "A5 00 07 40 E0 E7 01 05 04 03", 24, "03"},
    {18, "A5 00 07 40 E0 E7 01 05 05 01", 25, "01"},
    {19, "A5 00 07 40 E0 E7 01 05 05 02", 25, "02"},
    {20, "A5 00 07 40 E0 E7 01 05 05 03", 25, "03"},
    {22, "A5 00 07 40 E0 E7 01 05 06 02", 13, "02"},
    {23, "A5 00 07 40 E0 E7 01 05 06 00", 13, "00"},
    {24, "A5 00 07 40 E0 E7 01 00 6A 0A A5 00 08 40 E0 E7 01 05 03 00 03", 14, "0A 00 03"},
    {25, "A5 00 07 40 E0 E7 01 00 6A 10 A5 00 08 40 E0 E7 01 05 03 00 03", 14, "10 00 03"},
    {26, "A5 00 07 40 E0 E7 01 00 6A 14 A5 00 08 40 E0 E7 01 05 03 00 03", 14, "14 00 03"},
    {27, "A5 00 07 40 E0 E7 01 00 6A 05 A5 00 08 40 E0 E7 01 05 03 00 03", 14, "05 00 03"},
    {28, "A5 00 07 40 E0 E7 01 00 6A 06 A5 00 08 40 E0 E7 01 05 03 00 06", 14, "06 00 06"},
    {29, "A5 00 07 40 E0 E7 01 00 6A 0C A5 00 08 40 E0 E7 01 05 03 00 06", 14, "0C 00 06"},
    {30, "A5 00 07 40 E0 E7 01 00 6A 18 A5 00 08 40 E0 E7 01 05 03 00 06", 14, "18 00 06"},
    {31, "A5 00 07 40 E0 E7 01 00 6A 00 A5 00 08 40 E0 E7 01 05 03 10 05", 14, "00 10 05"},
    {32, "A5 00 07 40 E0 E7 01 00 37 00", 17, "00"},
    {33, "A5 00 07 40 E0 E7 01 00 37 01", 17, "01"},
    {34, "A5 00 07 40 E0 E7 01 05 02 01", 18, "01"},
    {35, "A5 00 07 40 E0 E7 01 05 02 00", 18, "00"},
    {36, "A5 00 07 40 E0 E7 01 00 60 00", 19, "00"},
    {37, "A5 00 07 40 E0 E7 01 00 60 01", 19, "01"},
    {38, "A5 00 08 40 E0 E7 01 05 07 00 80", 22, "00 80"},
    {38, "A5 00 08 40 E0 E7 01 05 07 00 01", 22, "00 01"},
    // Symbol sets: the PCL identifier goes out, the printer's own code comes back.
    {39, "A5 00 08 40 E0 E7 01 00 52 00 00", 20, "00 00"},
    {40, "A5 00 08 40 E0 E7 01 00 52 00 72", 20, "00 04"},
    {41, "A5 00 08 40 E0 E7 01 00 52 01 52", 20, "00 09"},
    {42, "A5 00 08 40 E0 E7 01 00 52 01 B2", 20, "00 0B"},
    {43, "A5 00 08 40 E0 E7 01 00 52 01 D2", 20, "00 0E"},
    {44, "A5 00 08 40 E0 E7 01 00 52 01 67", 20, "00 13"},
    {45, "A5 00 08 40 E0 E7 01 00 52 01 C7", 20, "00 15"},
    {46, "A5 00 08 40 E0 E7 01 00 52 02 15", 20, "00 24"},
    {47, "A5 00 08 40 E0 E7 01 00 52 01 E8", 20, "00 25"},
    {48, "A5 00 08 40 E0 E7 01 00 52 02 35", 20, "00 26"},
    {49, "A5 00 08 40 E0 E7 01 00 52 00 4E", 20, "00 27"},
    {50, "A5 00 08 40 E0 E7 01 00 52 00 35", 20, "00 35"},
    {51, "A5 00 08 40 E0 E7 01 00 52 03 11", 20, "00 53"},
    {52, "A5 00 08 40 E0 E7 01 00 52 03 71", 20, "00 55"},
    {53, "A5 00 08 40 E0 E7 01 00 52 03 55", 20, "00 73"},
    {54, "A5 00 08 40 E0 E7 01 00 52 01 55", 20, "00 93"},
    {55, "A5 00 08 40 E0 E7 01 00 52 01 95", 20, "01 15"},
    {56, "A5 00 08 40 E0 E7 01 00 52 01 15", 20, "01 55"},
    {57, "A5 00 08 40 E0 E7 01 00 52 00 0E", 20, "01 75"},
    {58, "A5 00 08 40 E0 E7 01 00 52 01 56", 20, "01 95"},
};

TEST(SimSettings, EveryCommandShowsInTheOptionsReply) {
  for (const Case& c : kCases) {
    for (sim::Path path : {sim::Path::channel, sim::Path::forward}) {
      sim::Engine e;
      const Bytes cmd = hex(c.command);
      if (path == sim::Path::channel)
        command(e, cmd);
      else
        for (uint8_t b : cmd) e.forward(&b, 1);  // the BIOS road, a byte a call
      const Bytes r = ask(e, kOptions);
      ASSERT_EQ(r.size(), 26u) << c.no;
      const Bytes want = hex(c.expected);
      EXPECT_EQ(Bytes(r.begin() + c.offset, r.begin() + c.offset + static_cast<long>(want.size())),
                want)
          << "command " << c.no << (path == sim::Path::forward ? " (BIOS)" : " (channel)");
      EXPECT_TRUE(e.jobs().empty()) << "command " << c.no << " printed something";
    }
  }
}

TEST(SimSettings, RejectedSettingsChangeNothing) {
  const char* rejected[] = {
      "A5 00 09 40 E0 E7 01 00 52 00 72 00",  // framing length one too many
      "A5 00 08 40 E0 E7 01 00 52 00 04",     // the reply's own code is not an identifier
      "A5 00 08 40 E0 E7 01 05 00 00 01",     // quality takes one byte, not two
      "A5 00 07 40 E0 E7 01 05 07 50",        // lines take two bytes
      "A5 00 07 40 E0 E7 01 09 09 01",        // no such parameter
  };
  sim::Engine e;
  const Bytes before = ask(e, kOptions);
  for (const char* c : rejected) command(e, hex(c));
  EXPECT_EQ(ask(e, kOptions), before);
}

TEST(SimSettings, Defaults) {
  sim::Engine e;
  command(e, hex("A5 00 07 40 E0 E7 01 05 00 01"));  // Draft
  command(e, hex("1B 5B 4B 06 00 FF BA 00 00 00 A0"));
  Bytes r = ask(e, kOptions);
  EXPECT_EQ(r[7], 1);      // factory flag follows the A0 form
  EXPECT_EQ(r[9], 0);      // quality back to LQ
  EXPECT_EQ(r[11], 0x1A);  // A4 with this form
  command(e, hex("1B 5B 4B 06 00 FF BA 00 00 00 B0"));
  r = ask(e, kOptions);
  EXPECT_EQ(r[7], 0);
  EXPECT_EQ(r[11], 0x02);

  command(e, hex("A5 00 08 40 E0 E7 01 05 07 00 80"));
  command(e, hex("1B 5B 4B 01 00 06"));  // user default
  EXPECT_EQ(e.received().back().what, "user-default");
  EXPECT_EQ(ask(e, kOptions)[23], 60);
}

TEST(SimSettings, PowerCycleRestoresPowerOnValues) {
  sim::Engine e;
  const Bytes power_on = ask(e, kOptions);
  command(e, hex("A5 00 07 40 E0 E7 01 00 37 01"));
  ASSERT_NE(ask(e, kOptions), power_on);
  words(e, "power-cycle");
  EXPECT_EQ(drain(e).size(), 8u);  // the restart packet
  EXPECT_EQ(ask(e, kOptions), power_on);
}

}  // namespace
