// The status packets decoded by table, the poll against the simulated printer (interval, paper,
// packets, error bytes, busy channel, failing steps, the BIOS road) and the status box pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hbox/hbox.h"
#include "panel/printer/detect.h"
#include "panel/printer/status.h"
#include "panel/status_box.h"
#include "tests/panel/test_status_fixture.h"
#include "tests/support/golden.h"

namespace {

using namespace panel;
using golden::pixel;
using printer_test::count;

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  for (uint8_t x : b) a.push_back(x);
  return a;
}
std::vector<uint8_t> packet(const std::vector<uint8_t>& flags_and_error) {
  return std::vector<uint8_t>{0xA5, 0x00, uint8_t(2 + flags_and_error.size()), 0x51, 0xFF} +
         flags_and_error;
}

TEST(StatusPacket, TheLastPacketDecidesByTheFirstRuleThatFits) {
  using E = PacketEffect;
  const std::vector<uint8_t> restart = packet({1, 0, 0}), ready = packet({0, 0, 0});
  std::vector<uint8_t> not_status = packet({0, 0, 1, 0x41});
  not_status[4] = 0xFE;
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    int code;
    E effect;
  } cases[] = {
      {"restart", restart, 0, E::restart},
      {"restart with a byte after it", restart + std::vector<uint8_t>{0x41}, 7, E::none},
      {"ready", ready, 0, E::ready},
      {"ready with more bytes", ready + std::vector<uint8_t>{0, 0}, 0, E::ready},
      {"jam", packet({0, 0x02, 0, 0}), 3, E::none},
      {"jam beats the error byte", packet({0, 0x02, 1, 0x41}), 3, E::none},
      {"noise before a packet", std::vector<uint8_t>{1, 2, 3} + ready, 0, E::ready},
      {"two packets: the later", packet({0, 0x02, 0, 0}) + ready, 0, E::ready},
      {"two packets: the later jam", ready + packet({0, 0x02, 0, 0}), 3, E::none},
      {"byte 4 not FF", not_status, 99, E::none},
      {"no start byte", std::vector<uint8_t>{0, 0xFF, 1, 0, 0, 0, 0, 0, 0}, 99, E::none},
      {"packet cut short", std::vector<uint8_t>{0xA5, 0, 5, 0x51, 0xFF, 0, 0}, 99, E::none},
      {"error flag without its byte", packet({0, 0, 1}), 1, E::none},
      {"empty", {}, 99, E::none},
  };
  for (const Case& k : cases) {
    E effect = E::ready;
    EXPECT_EQ(decode_status(k.data.data(), int(k.data.size()), &effect), k.code) << k.what;
    EXPECT_EQ(effect, k.effect) << k.what;
  }
}

TEST(StatusPacket, ErrorBytesMapToTheirTexts) {
  struct Case {
    int from, to, code;
  } ranges[] = {
      {0x01, 0x03, 5},
      {0x04, 0x04, 4},
      {0x41, 0x41, 7},
      {0x42, 0x4E, 8},
      {0x4F, 0x4F, 9},
      {0x51, 0x51, 10},
      {0x53, 0x53, 11},
      {0x59, 0x59, 12},
      {0x7F, 0xA4, 13},
      {0xA6, 0xDF, 13},
      {0xA5, 0xA5, 99},  // taken for the start of a packet cut short
      // Bytes with no meaning of their own say only that the printer is not ready.
      {0x00, 0x00, 1},
      {0x05, 0x40, 1},
      {0x50, 0x50, 1},
      {0x52, 0x52, 1},
      {0x54, 0x58, 1},
      {0x5A, 0x7E, 1},
      {0xE0, 0xFF, 1},
  };
  for (const Case& r : ranges) {
    for (int e = r.from; e <= r.to; ++e) {
      std::vector<uint8_t> p = packet({0, 0, 1, uint8_t(e)});
      EXPECT_EQ(decode_status(p.data(), int(p.size()), nullptr), r.code) << std::hex << e;
    }
  }
}

TEST(StatusPacket, RandomDataGiveAKnownCode) {
  uint32_t x = 2740;
  for (int run = 0; run < 20000; ++run) {
    std::vector<uint8_t> d(size_t(run % 37));
    for (uint8_t& b : d) {
      x ^= x << 13, x ^= x >> 17, x ^= x << 5;
      b = uint8_t(x % 7 == 0 ? 0xA5 : x % 7 == 1 ? 0xFF : x >> 8);
    }
    const int code = decode_status(d.data(), int(d.size()), nullptr);
    ASSERT_TRUE((code >= 0 && code <= 13) || code == 99) << run;
  }
}

class Poll : public printer_test::Link {
 protected:
  Poll() : Link("[sim]\ncartridge = black\nink = 3 7 7 7\n") {}
  void SetUp() override {
    Link::SetUp();
    graphics();
    ASSERT_EQ(detect_printer(), 0);
    STATUS = 0;
    start_time = current_time = pc::time();
  }
  // The text the status box shows, judged by its glyph pixels.
  ::testing::AssertionResult shows(int code) {
    return golden::text_at(30, 120, MSG_Printer_Status[code], code == 0 ? 15 : 5);
  }
};

TEST_F(Poll, NothingHappensBeforeTwoSecondsHavePassed) {
  poll();
  sim("paper out");
  m().clock().advance(500);
  check_printer();  // the poll clock counts whole seconds: this is at most one
  EXPECT_EQ(STATUS, 0);
  poll();
  EXPECT_EQ(STATUS, 2);
  sim("paper in");
  const size_t at = mark();
  check_printer();  // right after a poll
  EXPECT_EQ(since(at), "");
  EXPECT_EQ(STATUS, 2);
}

TEST_F(Poll, PaperOutShowsAtOnceAndPaperInWithoutAQuery) {
  sim("paper out");
  size_t at = mark();
  poll();
  EXPECT_EQ(STATUS, 2);
  EXPECT_TRUE(shows(2));
  EXPECT_EQ(count(since(at), " tone 850 100\n"), 1);
  poll();  // no change, no redraw
  sim("paper in");
  at = mark();
  poll();
  EXPECT_EQ(STATUS, 0);
  EXPECT_TRUE(shows(0));
  EXPECT_EQ(since(at).find("bidi"), std::string::npos) << since(at);
}

TEST_F(Poll, ARestartPacketRerunsEveryStepInTheSamePoll) {
  sim("ink 6");  // a cartridge put in while the printer was off
  sim("power-cycle");
  const size_t at = mark();
  poll();
  const std::string t = since(at);
  for (const char* w : {"write a5 00 06 50 03 03 01 0f 0f", "write a5 00 04 50 e0 e7 ee",
                        "write a5 00 03 50 04 0a", "write a5 00 04 50 04 0c 00", "read 00 "})
    EXPECT_EQ(count(t, std::string(" bidi1 ") + w), 1) << w << "\n" << t;
  EXPECT_EQ(SELECT_DSA + ID_KNOWN + OPT_KNOWN + CARTDETECT + INKDETECT, 5);
  EXPECT_EQ(STATUS, 0);
  EXPECT_EQ(count(t, " tone 850 100\n"), 1);  // redrawn though the status stayed 0
  EXPECT_EQ(pixel(150, 240), 8);              // with the new level
  EXPECT_EQ(pixel(151, 240), 7);
}

int shown = 0;
void count_shown() {
  ++shown;
}

// A program without the panel's screen (inkctl) puts its own display in: the poll draws and
// sounds nothing then, and calls it where it would have drawn.
TEST_F(Poll, AnotherDisplayTakesTheStatusBoxsPlace) {
  shown = 0;
  set_status_display(count_shown);
  sim("paper out");
  size_t at = mark();
  poll();
  EXPECT_EQ(STATUS, 2);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(count(since(at), " tone "), 0) << since(at);
  EXPECT_FALSE(shows(2));
  set_status_display(display_status);
  sim("paper in");
  at = mark();
  poll();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(shows(0));
  EXPECT_EQ(count(since(at), " tone 850 100\n"), 1);
}

TEST_F(Poll, JamAndErrorBytesShowTheirTextsAndTheReadyPacketClearsThem) {
  struct Case {
    const char *on, *off;
    int code;
  } cases[] = {
      {"jam on", "jam off", 3},
      {"error 01", "error clear", 5},
      {"error 04", "error clear", 4},
      {"error 41", "error clear", 7},
      {"error 45", "error clear", 8},
      {"error 4f", "error clear", 9},
      {"error 51", "error clear", 10},
      {"error 53", "error clear", 11},
      {"error 59", "error clear", 12},
      {"error 7f", "error clear", 13},
      {"error df", "error clear", 13},
      {"error 05", "error clear", 1},
      {"cartridge none", "cartridge black", 4},
  };
  for (const Case& k : cases) {
    sim(k.on);
    poll();
    EXPECT_EQ(STATUS, k.code) << k.on;
    EXPECT_TRUE(shows(k.code)) << k.on;
    EXPECT_EQ(pixel(100, 240), 7) << k.on;  // an empty gauge
    poll();                                 // nothing new: the error stays on show
    EXPECT_EQ(STATUS, k.code) << k.on;
    sim(k.off);
    const size_t at = mark();
    poll();
    EXPECT_EQ(STATUS, 0) << k.off;
    EXPECT_TRUE(shows(0)) << k.off;
    // The ready packet has the cartridge and the ink asked again.
    EXPECT_EQ(count(since(at), " bidi1 write a5 00 03 50 04 0a\n"), 1) << k.off;
    EXPECT_EQ(pixel(90, 240), 8) << k.off;  // black at level 3
  }
}

TEST_F(Poll, ABusyChannelIsReadThreeTimesThenShowsNotReady) {
  sim("busy on");
  const uint64_t t0 = now() + 2000;
  poll();
  EXPECT_EQ(STATUS, 1);
  EXPECT_TRUE(shows(1));
  EXPECT_EQ(now() - t0, 3u * (15 + 15) + 100);  // and the tone of the redraw
}

// Such a printer sends nothing at all: "nothing received" must not hide that it is not ready.
TEST_F(Poll, AnOfflineNotReadyOrFailedChannelShowsNotReadyUntilItComesBack) {
  for (const char* fault : {"offline", "not-ready", "port-error"}) {
    sim(std::string(fault) + " on");
    size_t at = mark();
    poll();
    EXPECT_EQ(STATUS, 1) << fault;
    EXPECT_TRUE(shows(1)) << fault;
    EXPECT_EQ(pixel(100, 240), 7) << fault;  // an empty gauge
    EXPECT_EQ(count(since(at), " tone 850 100\n"), 1) << fault;
    poll();  // still not ready: no redraw
    EXPECT_EQ(STATUS, 1) << fault;
    sim(std::string(fault) + " off");
    at = mark();
    poll();
    EXPECT_EQ(STATUS, 0) << fault;
    EXPECT_TRUE(shows(0)) << fault;
    EXPECT_EQ(pixel(90, 240), 8) << fault;  // black at level 3 again
    EXPECT_EQ(count(since(at), " bidi1 write a5 00 03 50 04 0a\n"), 1) << fault;
  }
}

TEST_F(Poll, AStepThatFailsShowsACommunicationErrorUntilItSucceeds) {
  sim("reply none");
  sim("power-cycle");
  poll();
  EXPECT_EQ(STATUS, 14);
  EXPECT_TRUE(shows(14));
  EXPECT_EQ(SELECT_DSA, 0);
  poll();  // nothing received while 14 shows: the steps are still missing
  EXPECT_EQ(STATUS, 14);
  sim("reply normal");
  const uint64_t answering = now();
  while (STATUS != 0 && now() - answering < 60000) poll();
  EXPECT_EQ(STATUS, 0);
  EXPECT_TRUE(shows(0));
  EXPECT_EQ(SELECT_DSA + ID_KNOWN + OPT_KNOWN + CARTDETECT + INKDETECT, 5);
  EXPECT_LE(now() - answering, 35000u);
}

// A printer that never answers: each detection try runs the step's tries, and the next try
// comes 2, 4, 8, 16 and then 30 seconds after the end of the last, the poll itself going on
// every 2 seconds between them. The poll keeps its time in whole seconds.
TEST_F(Poll, AFailedDetectionIsTriedAgainAtAGrowingInterval) {
  sim("reply none");
  sim("power-cycle");
  const std::string request = " bidi1 write a5 00 06 50 03 03 01 0f 0f\n";
  const size_t at = mark();
  while (now() < 200000) {
    m().clock().advance(100);
    panel::check_printer();
  }
  // The times of the selection requests, grouped into tries by the gaps between them.
  std::vector<std::pair<uint64_t, uint64_t>> tries;  // first and last request of each try
  const std::string t = since(at);
  for (size_t p = t.find(request); p != std::string::npos; p = t.find(request, p + 1)) {
    const size_t line = t.rfind('\n', p) + 1;
    const uint64_t ms = std::stoull(t.substr(line, p - line));
    if (tries.empty() || ms - tries.back().second > 1000)
      tries.push_back({ms, ms});
    else
      tries.back().second = ms;
  }
  const int expected[] = {2, 4, 8, 16, 30, 30};
  ASSERT_GE(tries.size(), std::size(expected) + 1);
  for (size_t i = 0; i < std::size(expected); ++i) {
    const uint64_t gap = tries[i + 1].first - tries[i].second;
    EXPECT_GE(gap + 1000u, expected[i] * 1000u) << "after try " << i;  // whole seconds
    EXPECT_LE(gap, expected[i] * 1000u + 3000u) << "after try " << i;
  }
  EXPECT_EQ(STATUS, 14);
}

TEST_F(Poll, AnUnknownDeviceIdAfterARestartShowsUnknownPrinter) {
  sim("id MFG:Other;MDL:Something 1000;");
  sim("power-cycle");
  poll();
  EXPECT_EQ(STATUS, 15);
  EXPECT_TRUE(shows(15));
  EXPECT_EQ(OPT_KNOWN, 0);  // later steps wait for a known printer
}

TEST_F(Poll, NothingReceivedLeavesTheDisplayAlone) {
  const size_t at = mark();
  poll();
  EXPECT_EQ(count(since(at), " tone "), 0);
  EXPECT_EQ(STATUS, 0);
}

TEST_F(Poll, WithoutTheChannelOnlyTheBiosStatusIsRead) {
  BIDI_DRV = 0;
  struct Case {
    const char *on, *off;
    int code;
  } cases[] = {
      {"offline on", "offline off", 6}, {"paper out", "paper in", 2}, {"jam on", "jam off", 1}};
  for (const Case& k : cases) {
    sim(k.on);
    const size_t at = mark();
    poll();
    EXPECT_EQ(STATUS, k.code) << k.on;
    EXPECT_EQ(since(at).find("bidi"), std::string::npos) << k.on;
    sim(k.off);
    poll();
    EXPECT_EQ(STATUS, 0) << k.off;
  }
}

class Gauge : public printer_test::Link {
 protected:
  void SetUp() override {
    Link::SetUp();
    graphics();
    hbox::hbox3b(25, 100, 200, 170, 7);
    tk::hsolidbarpxy(26, 226, 171, 257, 1);  // not a colour the gauge uses
  }
};

TEST_F(Gauge, BarsFollowTheCartridgeAndItsLevel) {
  struct Case {
    int status, inkcolor, level_m, level_c;
    int x, y, colour;  // one pixel that tells
  } cases[] = {
      {0, 1, 3, 0, 90, 240, 8},   {0, 1, 3, 0, 91, 240, 7},   {0, 1, 3, 0, 26, 226, 7},
      {0, 1, 7, 0, 170, 256, 8},  {0, 1, 0, 0, 30, 227, 8},   {0, 1, 0, 0, 31, 227, 7},
      {0, 2, 0, 0, 30, 230, 3},   {0, 2, 0, 0, 30, 240, 5},   {0, 2, 0, 0, 30, 250, 14},
      {0, 2, 0, 0, 31, 240, 7},   {0, 2, 0, 5, 130, 236, 3},  {0, 2, 0, 5, 130, 237, 5},
      {0, 2, 0, 5, 130, 256, 14}, {0, 2, 0, 5, 131, 240, 7},  {1, 2, 0, 5, 100, 240, 7},
      {0, 1, 9, 0, 100, 240, 1},  {0, 2, 0, -1, 100, 240, 1}, {0, 0, 3, 3, 100, 240, 1},
  };
  for (const Case& k : cases) {
    tk::hsolidbarpxy(26, 226, 171, 257, 1);
    STATUS = int16_t(k.status);
    INKCOLOR = int16_t(k.inkcolor);
    INKLEVEL_M = int16_t(k.level_m);
    INKLEVEL_C = int16_t(k.level_c);
    display_status();
    EXPECT_EQ(pixel(k.x, k.y), k.colour)
        << "status " << k.status << " cartridge " << k.inkcolor << " at " << k.x << "," << k.y;
  }
}

TEST_F(Gauge, StatusTextHasItsShadowAndAToneEveryTime) {
  m().trace().keep_in_memory(true);
  for (int code : {0, 2, 14, 15}) {
    STATUS = int16_t(code);
    const size_t at = mark();
    display_status();
    EXPECT_TRUE(golden::text_at(30, 120, MSG_Printer_Status[code], code == 0 ? 15 : 5)) << code;
    EXPECT_EQ(count(since(at), " tone 850 100\n"), 1);
  }
  // A shorter text over a longer one leaves nothing of it: every text is 20 cells.
  for (const char* text : MSG_Printer_Status) EXPECT_EQ(std::string(text).size(), 20u);
  EXPECT_EQ(pixel(32, 122), 7);  // the shadow layer repainted the background
}

}  // namespace
