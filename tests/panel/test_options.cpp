// The options reply: every field by table, values that leave a global alone, the whole-reply
// rule, and the query against the simulated printer's settings.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "panel/printer/commands.h"
#include "panel/printer/ink.h"
#include "panel/printer/options.h"
#include "tests/panel/test_status_fixture.h"
#include "tests/support/fresh_link.h"

namespace {

using OptionsReply = link_test::Fresh;

using namespace panel;

// A reply as the printer gives it for its power-on settings.
std::vector<uint8_t> base_reply() {
  return {0xA5, 0x00, 0x17, 0x50, 0xE0, 0xE7, 0xEE, 0x00, 0x00, 0x00, 0x01, 0x02, 0x20,
          0x00, 0x10, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x55, 0x00, 0x3C, 0x01, 0x01};
}

struct Field {
  int offset;
  std::vector<uint8_t> bytes;  // written from offset on
  int16_t* global;
  int16_t before, after;
};

TEST_F(OptionsReply, EachFieldDecodesAsTabled) {
  const Field fields[] = {
      {7, {0}, &FACTORY_DEFAULTS, 5, 0},
      {7, {1}, &FACTORY_DEFAULTS, 5, 1},
      {7, {2}, &FACTORY_DEFAULTS, 5, 5},
      {9, {1}, &QUALITY, 0, 1},
      {9, {2}, &QUALITY, 1, 0},
      {10, {0}, &DIRECTION, 1, 0},
      {10, {7}, &DIRECTION, 0, 1},
      {11, {0x02}, &PAPER, 5, 0},
      {11, {0x1A}, &PAPER, 0, 1},
      {11, {0x0C}, &PAPER, 0, 2},
      {11, {0x0D}, &PAPER, 0, 3},
      {11, {0x03}, &PAPER, 0, 4},
      {11, {0x01}, &PAPER, 0, 5},
      {11, {0x50}, &PAPER, 0, 6},
      {11, {0x59}, &PAPER, 0, 7},
      {11, {0x51}, &PAPER, 0, 8},
      {11, {0xAF}, &PAPER, 0, 9},
      {11, {0x5A}, &PAPER, 0, 10},
      {11, {0x5B}, &PAPER, 0, 11},
      {11, {0x63}, &PAPER, 0, 12},
      {11, {0x04}, &PAPER, 3, 3},
      {12, {0x00}, &TOF, 3, 0},
      {12, {0x20}, &TOF, 3, 1},
      {12, {0x30}, &TOF, 3, 2},
      {12, {0x40}, &TOF, 3, 3},
      {12, {0x60}, &TOF, 3, 4},
      {12, {0xC0}, &TOF, 3, 5},
      {12, {0x10}, &TOF, 3, 3},
      {13, {0}, &TRANSPARENCY, 0, 1},
      {13, {2}, &TRANSPARENCY, 1, 0},
      {14, {0x0A, 0x00, 0x03}, &FONT, 7, 0},
      {14, {0x10, 0x00, 0x03}, &FONT, 7, 1},
      {14, {0x14, 0x00, 0x03}, &FONT, 7, 2},
      {14, {0x05, 0x00, 0x03}, &FONT, 7, 3},
      {14, {0x06, 0x00, 0x06}, &FONT, 7, 4},
      {14, {0x0C, 0x00, 0x06}, &FONT, 7, 5},
      {14, {0x18, 0x00, 0x06}, &FONT, 7, 6},
      {14, {0x00, 0x10, 0x05}, &FONT, 0, 7},
      {14, {0x0C, 0x00, 0x03}, &FONT, 6, 6},  // a pitch that typeface does not have
      {14, {0x0A, 0x10, 0x05}, &FONT, 6, 6},
      {17, {0}, &ORIENTATION, 1, 0},
      {17, {3}, &ORIENTATION, 0, 1},
      {18, {0}, &AUTOWRAP, 0, 1},
      {18, {1}, &AUTOWRAP, 1, 0},
      {19, {0}, &CRDEF, 1, 0},
      {19, {9}, &CRDEF, 0, 1},
      {22, {0x00, 0x80}, &LINES, 60, 128},
      {22, {0x03, 0xE7}, &LINES, 60, 999},
      {22, {0x03, 0xE8}, &LINES, 60, 60},  // 1000 is not taken
      {22, {0x00, 0x00}, &LINES, 60, 1},
      {22, {0xFF, 0xFF}, &LINES, 2000, 999},  // not taken, but held to the range
      {22, {0xFF, 0xFF}, &LINES, -4, 1},
      {24, {1}, &INKSAVER_MONO, 2, 0},
      {24, {2}, &INKSAVER_MONO, 0, 1},
      {24, {3}, &INKSAVER_MONO, 0, 2},
      {24, {4}, &INKSAVER_MONO, 1, 1},
      {25, {3}, &INKSAVER_COLOR, 0, 2},
      {25, {0}, &INKSAVER_COLOR, 1, 1},
  };
  for (const Field& f : fields) {
    reset_printer_state();
    std::vector<uint8_t> r = base_reply();
    for (size_t i = 0; i < f.bytes.size(); ++i) r[size_t(f.offset) + i] = f.bytes[i];
    *f.global = f.before;
    ASSERT_TRUE(decode_options(r.data(), int(r.size())));
    EXPECT_EQ(*f.global, f.after) << "byte " << f.offset << " = " << int(f.bytes[0]);
  }
}

TEST_F(OptionsReply, SymbolSetsReadBackInThePrintersOwnCodes) {
  const uint16_t codes[20] = {0x0000, 0x0004, 0x0009, 0x000B, 0x000E, 0x0013, 0x0015,
                              0x0024, 0x0025, 0x0026, 0x0027, 0x0035, 0x0053, 0x0055,
                              0x0073, 0x0093, 0x0115, 0x0155, 0x0175, 0x0195};
  std::vector<uint8_t> r = base_reply();
  for (int i = 0; i < 20; ++i) {
    r[20] = uint8_t(codes[i] >> 8);
    r[21] = uint8_t(codes[i]);
    CHARACTER = 3;
    ASSERT_TRUE(decode_options(r.data(), int(r.size())));
    EXPECT_EQ(CHARACTER, i) << std::hex << codes[i];
  }
  r[20] = 0x00;  // what the panel sends for PC-866 is not the printer's code for it
  r[21] = 0x72;
  ASSERT_TRUE(decode_options(r.data(), int(r.size())));
  EXPECT_EQ(CHARACTER, 0);
}

TEST_F(OptionsReply, OnlyAWholeRecognisedReplyIsDecoded) {
  std::vector<uint8_t> r = base_reply();
  r[9] = 1;
  QUALITY = 0;
  EXPECT_FALSE(decode_options(r.data(), 25));  // the ink savers are missing
  EXPECT_FALSE(decode_options(nullptr, 26));
  for (int k : {4, 5, 6}) {
    std::vector<uint8_t> bad = r;
    bad[size_t(k)] ^= 1;
    EXPECT_FALSE(decode_options(bad.data(), 26)) << k;
  }
  EXPECT_EQ(QUALITY, 0);
  r.push_back(0x99);  // a longer reply is fine
  EXPECT_TRUE(decode_options(r.data(), int(r.size())));
  EXPECT_EQ(QUALITY, 1);
}

TEST_F(OptionsReply, RandomRepliesKeepEveryGlobalInItsList) {
  std::mt19937 rng(2740);
  for (int run = 0; run < 20000; ++run) {
    std::vector<uint8_t> r(size_t(rng() % 40));
    for (uint8_t& b : r) b = uint8_t(rng());
    if (r.size() >= 7 && rng() % 2) {
      r[4] = 0xE0;
      r[5] = 0xE7;
      r[6] = 0xEE;
    }
    decode_options(r.data(), int(r.size()));
    ASSERT_TRUE(QUALITY >= 0 && QUALITY <= 1 && PAPER >= 0 && PAPER <= 12 && TOF >= 0 && TOF <= 5 &&
                FONT >= 0 && FONT <= 7 && CHARACTER >= 0 && CHARACTER <= 19 && LINES >= 1 &&
                LINES <= 999 && INKSAVER_MONO >= 0 && INKSAVER_MONO <= 2)
        << run;
  }
}

using OptionsQuery = printer_test::Link;

TEST_F(OptionsQuery, SettingsSentComeBackThroughTheQuery) {
  STATUS = 0;
  struct Case {
    int menu, item, value;
    int16_t* global;
  } cases[] = {{0, 1, 1, &QUALITY},   {0, 3, 9, &PAPER},      {0, 4, 5, &TOF},
               {1, 1, 6, &FONT},      {1, 1, 7, &FONT},       {1, 2, 1, &ORIENTATION},
               {1, 4, 1, &CRDEF},     {1, 6, 14, &CHARACTER}, {1, 6, 0, &CHARACTER},
               {0, 2, 0, &DIRECTION}, {1, 3, 0, &AUTOWRAP},   {1, 0, 0, &TRANSPARENCY}};
  for (const Case& k : cases) {
    ASSERT_EQ(printCode(k.menu, k.item, k.value), 0);
    *k.global = -1;
    ASSERT_EQ(check_options(), 1);
    EXPECT_EQ(OPT_KNOWN, 1);
    EXPECT_EQ(*k.global, k.value) << k.menu << "/" << k.item << "/" << k.value;
  }
  LINES = 128;
  ASSERT_EQ(setting(38), 0);
  LINES = 0;
  ASSERT_EQ(check_options(), 1);
  EXPECT_EQ(LINES, 128);
}

TEST_F(OptionsQuery, TheReplyIsAwaitedAboutFifteenSeconds) {
  check_options();
  PAPER = 4;
  sim("reply late 1001");
  const uint64_t t0 = now();
  EXPECT_EQ(check_options(), 0);
  EXPECT_EQ(OPT_KNOWN, 0);
  EXPECT_EQ(PAPER, 4);
  EXPECT_EQ(now() - t0, 1000u * 15 + 15);
  sim("reply late 1000");
  EXPECT_EQ(check_options(), 1);
  EXPECT_EQ(PAPER, 0);
}

TEST_F(OptionsQuery, FaultsClearTheFlagAndKeepTheSettings) {
  for (const char* fault : {"reply short", "reply garbled", "busy on"}) {
    sim("busy off");
    sim("reply normal");
    ASSERT_EQ(check_options(), 1);
    QUALITY = 1;
    sim(fault);
    EXPECT_EQ(check_options(), std::string(fault) == "busy on" ? 99 : 0) << fault;
    EXPECT_EQ(OPT_KNOWN, 0) << fault;
    EXPECT_EQ(QUALITY, 1) << fault;
  }
}

}  // namespace

namespace {

TEST_F(OptionsQuery, AMutedOptionsQueryFailsWhileTheOtherQueriesAreAnswered) {
  sim("mute options");
  EXPECT_EQ(check_options(), 0);
  EXPECT_EQ(panel::check_heads(), 2);
  sim("mute none");
  EXPECT_EQ(check_options(), 1);
}

}  // namespace
