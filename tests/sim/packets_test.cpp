// Status packets sent unasked, and the reply faults.
#include <gtest/gtest.h>

#include "sim/engine.h"
#include "tests/sim/sim_helpers.h"

using namespace simtest;

namespace {

// Decodes the last status packet in data the way the panel's status read does: 0 restart,
// 100 ready, 3 jam, 1000 + error byte, -1 no valid packet.
int last_status(const Bytes& d) {
  size_t p = d.size();
  for (size_t i = d.size(); i-- > 0;)
    if (d[i] == 0xA5) {
      p = i;
      break;
    }
  if (p == d.size() || p + 8 > d.size() || d[p + 4] != 0xFF) return -1;
  if (p + 8 == d.size() && d[p + 5] == 1 && d[p + 6] == 0 && d[p + 7] == 0) return 0;
  if (d[p + 5] == 0 && d[p + 6] == 0 && d[p + 7] == 0) return 100;
  if (d[p + 6] & 0x02) return 3;
  if (p + 9 > d.size()) return -1;
  return 1000 + d[p + 8];
}

TEST(SimPackets, RestartAtPowerOnAndAfterPowerCycle) {
  sim::Engine e;
  Bytes d = drain(e);
  ASSERT_EQ(d.size(), 8u);
  EXPECT_EQ(d[0], 0xA5);
  EXPECT_EQ(Bytes(d.begin() + 1, d.begin() + 3), hex("00 05"));
  EXPECT_EQ(Bytes(d.begin() + 4, d.end()), hex("FF 01 00 00"));
  words(e, "power-cycle");
  EXPECT_EQ(drain(e), d);
  EXPECT_EQ(last_status(d), 0);
}

TEST(SimPackets, FaultsAndTheirClearing) {
  struct Case {
    const char* word;
    int status;
  } steps[] = {
      {"jam on", 3},        {"jam off", 100},         {"error 45", 1000 + 0x45},
      {"error clear", 100}, {"cartridge none", 1004}, {"cartridge black", 100},
      {"busy on", -2},      {"busy off", 100},        {"offline on", -2},
      {"offline off", 100}, {"not-ready on", -2},     {"not-ready off", 100},
  };
  sim::Engine e;
  drain(e);
  for (const Case& c : steps) {
    words(e, c.word);
    Bytes d = drain(e);
    if (c.status == -2)
      EXPECT_TRUE(d.empty()) << c.word;
    else
      EXPECT_EQ(last_status(d), c.status) << c.word;
  }
  // A fault that remains is announced again instead of readiness.
  words(e, "jam on\nerror 53");
  drain(e);
  words(e, "error clear");
  EXPECT_EQ(last_status(drain(e)), 3);
}

TEST(SimPackets, EveryErrorByteOfThePanelTable) {
  sim::Engine e;
  drain(e);
  const int bytes[] = {0x01, 0x02, 0x03, 0x04, 0x41, 0x42, 0x45, 0x4E, 0x4F,
                       0x51, 0x53, 0x59, 0x7F, 0xA0, 0xDF, 0x00, 0x7E, 0xFF};
  for (int b : bytes) {
    char w[16];
    std::snprintf(w, sizeof w, "error %02x", b);
    words(e, w);
    const Bytes d = drain(e);
    ASSERT_EQ(d.size(), 9u) << w;
    EXPECT_NE(d[5] | d[6] | d[7], 0) << w;
    EXPECT_EQ(d[6] & 0x02, 0) << w;  // not read as a jam
    EXPECT_EQ(last_status(d), 1000 + b) << w;
  }
}

TEST(SimPackets, TwoPacketsInOneRead) {
  sim::Engine e;
  words(e, "error 41\nerror clear");
  const Bytes d = drain(e);
  EXPECT_EQ(d.size(), 8u + 9u + 8u);
  EXPECT_EQ(last_status(d), 100);
}

TEST(SimReplyModes, NoneLateShortGarbled) {
  sim::Engine e;
  const Bytes normal = ask(e, kCartridge);
  ASSERT_EQ(normal.size(), 11u);

  words(e, "reply none");
  EXPECT_TRUE(ask(e, kCartridge, 50).empty());
  uint8_t id[200];
  e.channel_open();
  EXPECT_EQ(e.device_id(id, sizeof id), 0);
  e.channel_close();

  words(e, "reply late 11");
  EXPECT_TRUE(ask(e, kCartridge, 10).empty());  // the panel gives up after 10 reads
  EXPECT_EQ(ask(e, kCartridge, 11), normal);
  EXPECT_TRUE(drain(e).empty());  // the reply lost with the first exchange never turns up

  words(e, "reply short");
  const Bytes shortened = ask(e, kCartridge);
  EXPECT_FALSE(shortened.empty());
  EXPECT_LT(shortened.size(), normal.size());
  EXPECT_TRUE(std::equal(shortened.begin(), shortened.end(), normal.begin()));

  words(e, "reply garbled");
  const Bytes g1 = ask(e, kCartridge);
  EXPECT_EQ(g1.size(), normal.size());
  EXPECT_NE(g1, normal);
  words(e, "reset");
  words(e, "reply garbled");
  EXPECT_EQ(ask(e, kCartridge), g1);  // the same garbage every run

  words(e, "reply normal");
  EXPECT_EQ(ask(e, kCartridge), normal);
}

TEST(SimReplyModes, BusyTakesNothing) {
  sim::Engine e;
  drain(e);
  words(e, "busy on");
  ASSERT_TRUE(e.channel_open());
  EXPECT_EQ(e.channel_status(), 0x8400);
  EXPECT_EQ(e.channel_write(kOptions.data(), kOptions.size()), 0);
  e.channel_close();
  words(e, "busy off");
  drain(e);
  EXPECT_TRUE(e.received().empty());
}

TEST(SimWords, BadWordsAreRefusedWithAReason) {
  const char* bad[] = {"paper sideways", "jam",     "error 1FF",    "error xyz",
                       "cartridge red",  "ink",     "ink 1 2",      "ink 1 2 3 4 5",
                       "ink -1",         "ink 256", "reply late 0", "reply late",
                       "reply loud",     "id",      "frobnicate",   "busy on off",
                       "power-cycle now"};
  sim::Engine e;
  const std::string before = e.status_text();
  for (const char* w : bad) {
    std::string reply;
    EXPECT_FALSE(e.control(w, &reply)) << w;
    EXPECT_FALSE(reply.empty()) << w;
  }
  EXPECT_EQ(e.status_text(), before);
}

TEST(SimWords, StatusAndSectionForm) {
  sim::Engine e;
  std::string reply;
  ASSERT_TRUE(e.control("paper = out\nink = 1 2 3 4\n# a comment\nreply late 3", &reply));
  ASSERT_TRUE(e.control("status", &reply));
  for (const char* line : {"paper out", "ink 1 2 3 4", "reply late 3", "cartridge colour"})
    EXPECT_NE(reply.find(line), std::string::npos) << line;
}

TEST(SimWords, SwitchJoinedToItsKey) {
  sim::Engine e;
  std::string reply;
  ASSERT_TRUE(e.control("paper-out\njam-on\nnot-ready-on\nbusy-off", &reply)) << reply;
  ASSERT_TRUE(e.control("status", &reply));
  for (const char* line : {"paper out", "jam on", "not-ready on", "busy off"})
    EXPECT_NE(reply.find(line), std::string::npos) << line;
  EXPECT_FALSE(e.control("paper-sideways", &reply));
}

}  // namespace
