// Cartridge, ink and status-report selection: the reply rules, and the queries against the
// simulated printer with its reply faults.
#include <gtest/gtest.h>

#include <vector>

#include "panel/printer/ink.h"
#include "panel/printer/state.h"
#include "tests/panel/test_status_fixture.h"

namespace {

using namespace panel;

std::vector<uint8_t> reply(int length, uint8_t b5, uint8_t b6) {
  std::vector<uint8_t> r(size_t(length), 0);
  r[0] = 0xA5;
  r[5] = b5;
  r[6] = b6;
  return r;
}

TEST(CartridgeReply, LengthAndBytesFiveAndSixDecide) {
  struct Case {
    int length;
    uint8_t b5, b6;
    int result;
  } cases[] = {
      {11, 0x0A, 1, 2}, {19, 0x0A, 3, 1}, {23, 0x0A, 4, 0},  // the three valid replies
      {11, 0x0A, 3, 3}, {19, 0x0A, 1, 3}, {23, 0x0A, 1, 3},  // kind and length disagree
      {11, 0x0C, 1, 3}, {12, 0x0A, 1, 3}, {7, 0x0A, 1, 3},   // wrong query, odd lengths
  };
  for (const Case& k : cases) {
    std::vector<uint8_t> r = reply(k.length, k.b5, k.b6);
    EXPECT_EQ(decode_cartridge(r.data(), k.length), k.result) << k.length << " " << int(k.b6);
  }
  EXPECT_EQ(decode_cartridge(nullptr, 11), 3);
  const uint8_t tiny[3] = {0xA5, 0, 0};
  EXPECT_EQ(decode_cartridge(tiny, 3), 3);
}

TEST(InkReply, BlackAtTenAndTheLowestColourLevel) {
  std::vector<uint8_t> r = reply(23, 0x0C, 0);
  r[10] = 9;
  r[14] = 5;
  r[18] = 2;
  r[22] = 7;
  int16_t black = -1, colour = -1;
  ASSERT_TRUE(decode_ink(r.data(), 23, &black, &colour));
  EXPECT_EQ(black, 9);  // kept as reported; the gauge decides what it can show
  EXPECT_EQ(colour, 2);
  ColourLevels each;
  ASSERT_TRUE(decode_ink(r.data(), 23, &black, &colour, &each));
  EXPECT_EQ(each.cyan, 5);
  EXPECT_EQ(each.magenta, 2);
  EXPECT_EQ(each.yellow, 7);
  r[22] = 0xFF;  // unsigned: 255 is not below 2
  ASSERT_TRUE(decode_ink(r.data(), 23, &black, &colour));
  EXPECT_EQ(colour, 2);
  EXPECT_FALSE(decode_ink(r.data(), 22, &black, &colour));
  EXPECT_FALSE(decode_ink(r.data(), 24, &black, &colour));
  r[5] = 0x0A;
  EXPECT_FALSE(decode_ink(r.data(), 23, &black, &colour));
}

using Queries = printer_test::Link;

TEST_F(Queries, CartridgeKindsSetInkColourAndTheFlag) {
  struct Case {
    const char* cartridge;
    int result, inkcolor;
  } cases[] = {{"cartridge black", 1, 1}, {"cartridge colour", 2, 2}, {"cartridge none", 0, 2}};
  for (const Case& k : cases) {
    sim(k.cartridge);
    CARTDETECT = 0;
    EXPECT_EQ(check_heads(), k.result) << k.cartridge;
    EXPECT_EQ(INKCOLOR, k.inkcolor) << k.cartridge;  // none leaves the last kind
    EXPECT_EQ(CARTDETECT, 1) << k.cartridge;
  }
}

TEST_F(Queries, FaultyCartridgeRepliesChangeNothing) {
  for (const char* fault : {"reply none", "reply short", "reply garbled", "reply late 11"}) {
    sim("reply normal");
    sim("cartridge black");
    INKCOLOR = 2;
    CARTDETECT = 0;
    sim(fault);
    EXPECT_EQ(check_heads(), 3) << fault;
    EXPECT_EQ(INKCOLOR, 2) << fault;
    EXPECT_EQ(CARTDETECT, 0) << fault;
  }
  sim("reply late 10");  // the tenth read still counts
  EXPECT_EQ(check_heads(), 1);
}

TEST_F(Queries, CartridgeQueryWaitsBeforeItsRequest) {
  check_heads();  // the restart packet goes with the first exchange
  const uint64_t t0 = now();
  const size_t at = mark();
  ASSERT_EQ(check_heads(), 2);
  // 200 ms before the write, one 15 ms read to the reply, 15 ms after the release.
  EXPECT_EQ(now() - t0, 230u);
  EXPECT_EQ(printer_test::count(since(at), "bidi1 write a5 00 03 50 04 0a\n"), 1) << since(at);
}

TEST_F(Queries, InkLevelsAreKeptUntilTheNextValidReply) {
  sim("ink 6 5 2 7");
  EXPECT_EQ(check_inklevel(), 1);
  EXPECT_EQ(INKLEVEL_M, 6);
  EXPECT_EQ(INKLEVEL_C, 2);
  EXPECT_EQ(INKLEVEL_CMY.cyan, 5);
  EXPECT_EQ(INKLEVEL_CMY.magenta, 2);
  EXPECT_EQ(INKLEVEL_CMY.yellow, 7);
  EXPECT_EQ(INKDETECT, 1);
  sim("ink 1 1 1 1");
  sim("reply none");
  EXPECT_EQ(check_inklevel(), 1);  // known from before
  EXPECT_EQ(INKLEVEL_M, 6);
  INKDETECT = 0;
  EXPECT_EQ(check_inklevel(), 0);
  EXPECT_EQ(INKLEVEL_CMY.cyan, 5);  // a reply that did not come changes none of them
  sim("reply normal");
  EXPECT_EQ(check_inklevel(), 1);
  EXPECT_EQ(INKLEVEL_C, 1);
  EXPECT_EQ(INKLEVEL_CMY.yellow, 1);
}

TEST_F(Queries, AnyAnswerToTheSelectionCounts) {
  EXPECT_EQ(select_dsa(), 1);
  EXPECT_EQ(SELECT_DSA, 1);
  sim("reply garbled");
  EXPECT_EQ(select_dsa(), 1);
  sim("reply none");
  EXPECT_EQ(select_dsa(), 0);
  EXPECT_EQ(SELECT_DSA, 0);
  const size_t at = mark();
  sim("reply normal");
  select_dsa();
  EXPECT_NE(since(at).find("bidi1 write a5 00 06 50 03 03 01 0f 0f\n"), std::string::npos);
}

TEST_F(Queries, ABusyChannelGivesNinetyNineAndKeepsTheFlags) {
  SELECT_DSA = CARTDETECT = INKDETECT = 1;
  INKCOLOR = 1;
  sim("busy on");
  EXPECT_EQ(select_dsa(), 99);
  EXPECT_EQ(check_heads(), 99);
  EXPECT_EQ(check_inklevel(), 99);
  EXPECT_EQ(SELECT_DSA, 1);
  EXPECT_EQ(INKCOLOR, 1);
}

}  // namespace
