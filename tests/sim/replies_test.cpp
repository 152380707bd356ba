// Replies and status as the panel reads them.
#include <gtest/gtest.h>

#include <string>

#include "sim/engine.h"
#include "tests/sim/sim_helpers.h"
#include "util/channel_status.h"

using namespace simtest;

namespace {

std::unique_ptr<sim::Engine> fresh() {
  auto e = std::make_unique<sim::Engine>(sim::EngineOptions{});
  drain(*e);  // the restart packet of power-on
  return e;
}

TEST(SimDeviceId, LengthPrefixAndFields) {
  auto e = fresh();
  uint8_t buf[300];
  ASSERT_TRUE(e->channel_open());
  const int n = e->device_id(buf, sizeof buf);
  e->channel_close();
  ASSERT_GT(n, 2);
  EXPECT_EQ((buf[0] << 8 | buf[1]), n);  // the length counts its own two bytes
  const std::string text(reinterpret_cast<char*>(buf) + 2, static_cast<size_t>(n - 2));
  for (const char* field : {"MFG:", "MDL:", "CMD:", "CLS:"})
    EXPECT_NE(text.find(field), std::string::npos) << field;
  EXPECT_NE(text.find("Orvenna Color Tessavolen 2740"), std::string::npos);

  words(*e, "id MFG:Other;MDL:orvenna color tessavolen 2740;");
  e->channel_open();
  const int m = e->device_id(buf, sizeof buf);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf) + 2, static_cast<size_t>(m - 2)),
            "MFG:Other;MDL:orvenna color tessavolen 2740;");
  EXPECT_EQ(e->device_id(buf, 10), 10);  // truncated to what the caller takes
  words(*e, "id default");
  EXPECT_EQ(e->device_id(buf, sizeof buf), n);
  e->channel_close();
  EXPECT_EQ(e->device_id(buf, sizeof buf), 0);  // only within an exchange
}

TEST(SimStatus, BiosStatusAndChannelStatusPerState) {
  struct Case {
    const char* on;
    const char* off;
    uint8_t bios;
    uint16_t channel;
  } cases[] = {
      {"", "", 0x90, 0x8000},
      {"paper out", "paper in", 0x38, 0x8000},
      {"offline on", "offline off", 0x10, 0x8100},
      {"not-ready on", "not-ready off", 0x80, 0x8100},
      {"jam on", "jam off", 0x80, 0x8000},
      {"error 51", "error clear", 0x80, 0x8000},
      {"busy on", "busy off", 0x90, 0x8400},
      {"port-error on", "port-error off", 0x08, 0x1000},
  };
  for (const Case& c : cases) {
    auto e = fresh();
    if (*c.on) words(*e, c.on);
    drain(*e);
    EXPECT_EQ(bios(*e), c.bios) << c.on;
    EXPECT_EQ(e->channel_status(), c.channel) << c.on;
    if (*c.off) words(*e, c.off);
    drain(*e);
    EXPECT_EQ(bios(*e), 0x90) << c.off;
    EXPECT_EQ(e->channel_status(), 0x8000) << c.off;
  }
  // The not-ready word is none of the others the panel knows.
  EXPECT_NE(util::kChannelNotReady & 0x1000, 0x1000);
  EXPECT_EQ(util::kChannelNotReady & 0x0800, 0);
}

TEST(SimStatus, PortErrorRefusesTheChannel) {
  auto e = fresh();
  words(*e, "port-error on");
  EXPECT_FALSE(e->channel_open());
  EXPECT_EQ(e->channel_write(kInk.data(), kInk.size()), 0);
  words(*e, "port-error off");
  EXPECT_TRUE(e->channel_open());
}

TEST(SimStatus, DataWaitingUntilRead) {
  auto e = std::make_unique<sim::Engine>(sim::EngineOptions{});
  ASSERT_TRUE(e->channel_open());
  EXPECT_EQ(e->channel_status(), 0x8002);
  uint8_t b[3];
  EXPECT_EQ(e->channel_read(b, 3), 3);  // a read hands out at most max
  EXPECT_EQ(e->channel_status(), 0x8002);
  EXPECT_EQ(read_all(*e).size(), 5u);
  EXPECT_EQ(e->channel_status(), 0x8000);
  EXPECT_EQ(read_all(*e).size(), 0u);
}

TEST(SimReplies, CartridgeByKind) {
  struct Case {
    const char* kind;
    size_t length;
    uint8_t byte6;
  } cases[] = {{"colour", 11, 1}, {"black", 19, 3}, {"none", 23, 4}};
  for (const Case& c : cases) {
    auto e = fresh();
    words(*e, std::string("cartridge ") + c.kind);
    drain(*e);
    Bytes r = ask(*e, kCartridge);
    ASSERT_EQ(r.size(), c.length) << c.kind;
    EXPECT_EQ(r[0], 0xA5);
    EXPECT_EQ((r[1] << 8 | r[2]) + 3u, c.length);
    EXPECT_EQ(r[5], 0x0A);
    EXPECT_EQ(r[6], c.byte6) << c.kind;
  }
}

TEST(SimReplies, InkLevels) {
  auto e = fresh();
  words(*e, "ink 9 5 2 7");
  drain(*e);
  Bytes r = ask(*e, kInk);
  ASSERT_EQ(r.size(), 23u);
  EXPECT_EQ(r[5], 0x0C);
  EXPECT_EQ(r[10], 9);
  EXPECT_EQ(r[14], 5);
  EXPECT_EQ(r[18], 2);
  EXPECT_EQ(r[22], 7);
  words(*e, "ink 3");  // black alone
  EXPECT_EQ(ask(*e, kInk)[10], 3);
  EXPECT_EQ(ask(*e, kInk)[14], 5);
}

TEST(SimReplies, PowerOnOptionsMatchAFreshPanel) {
  auto e = fresh();
  Bytes r = ask(*e, kOptions);
  ASSERT_EQ(r.size(), 26u);
  EXPECT_EQ(Bytes(r.begin() + 4, r.begin() + 7), hex("E0 E7 EE"));
  // Quality LQ, direction off, Letter, top margin step 1, no transparency, Courier 16.7, portrait,
  // autowrap off, CR=CR, Roman-8 (the printer's code 01 55), 60 lines.
  EXPECT_EQ(Bytes(r.begin() + 9, r.end()),
            hex("00 01 02 20 00 10 00 03 00 00 00 01 55 00 3C 01 01"));
}

TEST(SimReplies, SelectionIsAnswered) {
  auto e = fresh();
  EXPECT_FALSE(ask(*e, kSelect).empty());
  EXPECT_TRUE(ask(*e, hex("A5 00 03 50 77 77")).empty());  // unknown query: silence
}

}  // namespace
