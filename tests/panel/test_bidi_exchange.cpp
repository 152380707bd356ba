// The exchange every query runs: busy handling, draining, the reply wait and its tries, the pause
// before the write, and that the channel is released whatever happened.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "panel/printer/bidi.h"
#include "panel/printer/reset.h"
#include "pc/clock.h"
#include "pc/dos/dos.h"
#include "test_bidi_machine.h"

namespace {

using namespace panel;
using bidi_test::Booted;
using bidi_test::Script;
using bidi_test::ScriptedHandle;
using bidi_test::TempDrive;

const uint8_t kSelect[] = {0xA5, 0x00, 0x06, 0x50, 0x03, 0x03, 0x01, 0x0F, 0x0F};
const uint8_t kOptions[] = {0xA5, 0x00, 0x04, 0x50, 0xE0, 0xE7, 0xEE};

class Exchange : public ::testing::Test {
 protected:
  TempDrive c;
  Booted box{c};
  Script script;

  void SetUp() override {
    reset_link_for_tests();
    std::strcpy(port, "BIDI1");
    box.m().dos().add_device("BIDIX", [this] { return std::make_unique<ScriptedHandle>(script); });
  }
  void TearDown() override { reset_link_for_tests(); }
  uint64_t now() { return box.m().clock().now_ms(); }
};

TEST_F(Exchange, AQueryDrainsWritesAndLeavesTheReplyInTheBuffer) {
  EXPECT_EQ(bidi_exchange(kOptions, 7, 1000), kExchangeReply);
  ASSERT_GE(nBytes, 7);
  EXPECT_EQ(buffer[0], 0xA5);
  EXPECT_EQ(buffer[4], 0xE0);
  EXPECT_EQ(buffer[5], 0xE7);
  EXPECT_EQ(buffer[6], 0xEE);
  // The restart packet was read away before the request went out, then the reply came.
  const std::string& t = box.m().trace().kept();
  size_t drained = t.find("bidi1 read a5");
  size_t wrote = t.find("bidi1 write a5 00 04 50 e0 e7 ee");
  ASSERT_NE(drained, std::string::npos);
  ASSERT_NE(wrote, std::string::npos);
  EXPECT_LT(drained, wrote);
  EXPECT_NE(t.find("bidi1 read a5", wrote), std::string::npos);
}

TEST_F(Exchange, TheReplyIsAwaitedForAsManyReadsAsAsked) {
  struct Case {
    const char* reply;
    int tries, result;
  } cases[] = {
      {"reply normal", 10, kExchangeReply},      {"reply late 10", 10, kExchangeReply},
      {"reply late 11", 10, kExchangeNone},      {"reply none", 10, kExchangeNone},
      {"reply late 1000", 1000, kExchangeReply}, {"reply late 1001", 1000, kExchangeNone},
  };
  for (const Case& k : cases) {
    ASSERT_EQ(box.sim(k.reply), "");
    uint64_t t0 = now();
    EXPECT_EQ(bidi_exchange(kSelect, 9, k.tries), k.result) << k.reply;
    if (k.result == kExchangeNone) {
      // Every try paused 15 ms, and the release another 15.
      EXPECT_EQ(now() - t0, uint64_t(15 * k.tries + 15)) << k.reply;
      EXPECT_EQ(nBytes, 0);
    }
  }
}

TEST_F(Exchange, APauseBeforeTheWriteAddsToTheTime) {
  bidi_exchange(kSelect, 9, 10);  // the restart packet is gone after this
  uint64_t t0 = now();
  ASSERT_EQ(bidi_exchange(kSelect, 9, 10), kExchangeReply);
  uint64_t plain = now() - t0;
  t0 = now();
  ASSERT_EQ(bidi_exchange(kSelect, 9, 10, 200), kExchangeReply);
  EXPECT_EQ(now() - t0, plain + 200);
}

TEST_F(Exchange, ABusyChannelGivesUpAndStillReleases) {
  ASSERT_EQ(box.sim("busy on"), "");
  // More exchanges than DOS has handles: each one must have closed its device.
  for (int i = 0; i < 30; ++i) {
    uint64_t t0 = now();
    ASSERT_EQ(bidi_exchange(kSelect, 9, 10), kExchangeBusy) << i;
    EXPECT_EQ(now() - t0, 15u);
  }
  ASSERT_EQ(box.sim("busy off"), "");
  EXPECT_EQ(bidi_exchange(kSelect, 9, 10), kExchangeReply);
}

TEST_F(Exchange, BusyAfterTheWriteGivesUp) {
  std::strcpy(port, "BIDIX");
  script.statuses = {0x8000, 0x8400};
  EXPECT_EQ(bidi_exchange(kSelect, 9, 10), kExchangeBusy);
  EXPECT_EQ(script.closes, 1);
  for (const std::string& call : script.calls) EXPECT_NE(call, "read 100");
}

TEST_F(Exchange, AShortWriteWaitsForNothing) {
  std::strcpy(port, "BIDIX");
  script.write_limit = 5;
  script.reads = {"a reply that must not be read"};
  EXPECT_EQ(bidi_exchange(kSelect, 9, 10), kExchangeNone);
  for (const std::string& call : script.calls) EXPECT_NE(call, "read 100");
  EXPECT_EQ(script.closes, 1);
}

TEST_F(Exchange, DrainingReadsWhileDataWaitsThenStops) {
  std::strcpy(port, "BIDIX");
  // connect, three reads that still find data, one that empties it, then the write.
  script.statuses = {0x8004, 0x8002, 0x8004, 0x8002, 0x8000};
  script.reads = {"s1", "s2", "s3", "s4", "reply"};
  EXPECT_EQ(bidi_exchange(kSelect, 9, 10), kExchangeReply);
  EXPECT_EQ(nBytes, 5);
  EXPECT_EQ(std::memcmp(buffer, "reply", 5), 0);
}

TEST_F(Exchange, ADriverThatAlwaysSaysDataWaitingCannotHoldThePanel) {
  std::strcpy(port, "BIDIX");
  script.statuses = {0x8004};
  EXPECT_EQ(bidi_exchange(kSelect, 9, 10), kExchangeNone);
  EXPECT_EQ(script.closes, 1);
}

TEST_F(Exchange, WithoutADriverTheQueryFindsNoReply) {
  std::strcpy(port, "BIDI9");  // no such device: the open fails
  EXPECT_EQ(bidi_exchange(kSelect, 9, 10), kExchangeNone);
  EXPECT_EQ(nError, kBidiFail);
}

}  // namespace
