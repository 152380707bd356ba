// The DOS transport of the reverse channel: what reaches the device, the status words the caller
// sees, the handle checks, and the driver's presence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "panel/printer/bidi.h"
#include "pc/dos/dos.h"
#include "pc/lpt/lpt.h"
#include "test_bidi_machine.h"
#include "tests/support/fresh_link.h"

namespace {

using DosChannelDriver = link_test::Fresh;

using namespace panel;
using bidi_test::Booted;
using bidi_test::Script;
using bidi_test::ScriptedHandle;
using bidi_test::TempDrive;

class DosChannel : public ::testing::Test {
 protected:
  TempDrive c;
  Booted box{c};
  Script script;

  void SetUp() override {
    reset_link_for_tests();
    box.m().dos().add_device("BIDIX", [this] { return std::make_unique<ScriptedHandle>(script); });
  }
  void TearDown() override { reset_link_for_tests(); }
  int16_t connect_scripted() {
    uint16_t st = kBidiTimeouts;
    int16_t h = _BiDiConnect("BIDIX", &st);
    EXPECT_GT(h, 4);
    script.calls.clear();
    return h;
  }
};

TEST_F(DosChannel, ConnectSetsRawModeAndSendsTheTimeoutsInTicks) {
  script.statuses = {0x8004};
  uint16_t st = kBidiTimeouts;
  int16_t h = _BiDiConnect("BIDIX", &st);
  EXPECT_GT(h, 4);
  EXPECT_EQ(st, 0x8004);
  // 0x80C0 with DH cleared and the raw bit; then 0, 270 and 810, low byte first.
  std::vector<std::string> want = {"info 00e0", "status", "control 00 00 0e 01 2a 03"};
  EXPECT_EQ(script.calls, want);
  EXPECT_TRUE(lpfnOrv01.null());
}

TEST_F(DosChannel, TransfersSendTheirFunctionCodeThenMoveBytesThenFetchTheStatus) {
  int16_t h = connect_scripted();
  uint8_t data[100] = {0xA5, 0, 1, 0x50};
  uint16_t st = 0;
  script.reads = {"abc", "id"};
  script.statuses = {0x8002};

  struct Case {
    const char* name;
    int16_t (*op)(int16_t, uint8_t*, int16_t, uint16_t*);
    int16_t count, result;
    std::vector<std::string> calls;
  } cases[] = {
      {"write", _BiDiWrite, 4, 4, {"control 00 00", "write 4", "status"}},
      {"read", _BiDiRead, 100, 3, {"control 00 00", "read 100", "status"}},
      {"device id", _BiDiReadDeviceID, 100, 2, {"control 01 00", "read 100", "status"}},
      {"write-read", _BiDiWriteRead, 4, 4, {"control 01 00", "write 4", "status"}},
  };
  for (const Case& k : cases) {
    script.calls.clear();
    st = 0;
    EXPECT_EQ(k.op(h, data, k.count, &st), k.result) << k.name;
    EXPECT_EQ(st, 0x8002) << k.name;
    EXPECT_EQ(script.calls, k.calls) << k.name;
  }
  EXPECT_EQ(std::memcmp(data, "id", 2), 0);
}

TEST_F(DosChannel, AnEmptyReadIsFollowedByOneEmptyWriteAndKeepsTheReadsStatus) {
  int16_t h = connect_scripted();
  for (auto op : {_BiDiRead, _BiDiReadDeviceID}) {
    script.calls.clear();
    script.next_status = 0;
    script.statuses = {0x8000, 0x1234};
    uint16_t st = 0;
    EXPECT_EQ(op(h, buffer, 100, &st), 0);
    EXPECT_EQ(st, 0x8000);
    ASSERT_EQ(script.calls.size(), 6u);
    std::vector<std::string> tail(script.calls.begin() + 3, script.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"control 00 00", "write 0", "status"}));
  }
}

TEST_F(DosChannel, ReleaseClosesTheDeviceOnce) {
  int16_t h = connect_scripted();
  uint16_t st = 0x8000;
  EXPECT_EQ(_BiDiRelease(h, &st), 1);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(script.closes, 1);
  EXPECT_EQ(_BiDiRelease(h, &st), 0);  // the handle is gone now
  EXPECT_EQ(st, kBidiFail);
}

TEST_F(DosChannel, HandlesOfTheStandardStreamsAreNoConnection) {
  for (int16_t h : {int16_t(0), int16_t(1), int16_t(4), int16_t(-3)}) {
    for (auto op : {_BiDiWrite, _BiDiRead, _BiDiReadDeviceID, _BiDiWriteRead}) {
      uint16_t st = 0x8000;
      EXPECT_EQ(op(h, buffer, 10, &st), 0) << h;
      EXPECT_EQ(st, kBidiFail) << h;
    }
    uint16_t st = 0x8000;
    EXPECT_EQ(_BiDiRelease(h, &st), 0) << h;
    EXPECT_EQ(st, kBidiFail);
  }
  // Standard output was not closed by any of it.
  pc::Regs r;
  r.ax = 0x4000;
  r.bx = 1;
  r.cx = 0;
  pc::int21(r, const_cast<char*>(""));
  EXPECT_FALSE(r.cf);
}

TEST_F(DosChannel, AFailingConnectClosesItsHandleSoHandlesNeverRunOut) {
  script.fail_timeouts = true;
  for (int i = 0; i < 100; ++i) {
    uint16_t st = kBidiTimeouts;
    ASSERT_EQ(_BiDiConnect("BIDIX", &st), 0) << i;
    ASSERT_EQ(st, kBidiFail);
    // The panel releases after every exchange, a failed connect included.
    ASSERT_EQ(_BiDiRelease(0, &st), 0);
    ASSERT_EQ(st, kBidiFail);
  }
  EXPECT_EQ(script.opens, 100);
  EXPECT_EQ(script.closes, 100);
  uint16_t st = kBidiTimeouts;
  int16_t h = _BiDiConnect("BIDI1", &st);
  EXPECT_GT(h, 4);
  EXPECT_EQ(_BiDiRelease(h, &st), 1);
}

TEST_F(DosChannel, ConnectToANameWithNoDeviceFails) {
  uint16_t st = kBidiTimeouts;
  EXPECT_EQ(_BiDiConnect("BIDI9", &st), 0);
  EXPECT_EQ(st, kBidiFail);
}

TEST_F(DosChannel, Int21ReportsTheCarryAndReturnsAX) {
  uint16_t w = 0;
  EXPECT_EQ(Int21(0x3D02, 0, &w, const_cast<char*>("C:\\NOFILE.TXT")), 0);
  EXPECT_EQ(w, 2);  // file not found
  EXPECT_EQ(Int21(0x3D02, 0, &w, const_cast<char*>("BIDI1")), 0xFFFF);
  EXPECT_GT(w, 4);
  uint16_t handle = w;
  uint8_t st[2] = {};
  w = 2;
  EXPECT_EQ(Int21(0x4402, handle, &w, st), 0xFFFF);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(Int21(0x3E00, handle, &w, nullptr), 0xFFFF);
}

// The real driver on the simulated printer.
TEST_F(DosChannelDriver, TheDriverGetsTheTimeoutsAndThePrinterItsBytes) {
  TempDrive c;
  Booted box(c);
  reset_channel();
  uint16_t st = kBidiTimeouts;
  int16_t h = _BiDiConnect("BIDI1", &st);
  ASSERT_GT(h, 4);
  pc::Lpt::Timeouts t = box.m().lpt().timeouts(1);
  EXPECT_TRUE(t.set);
  EXPECT_EQ(t.first, 270);
  EXPECT_EQ(t.second, 810);
  uint8_t req[] = {0xA5, 0x00, 0x03, 0x50, 0x04, 0x0A};
  EXPECT_EQ(_BiDiWrite(h, req, 6, &st), 6);
  EXPECT_NE(box.m().trace().kept().find("bidi1 write a5 00 03 50 04 0a"), std::string::npos);
  EXPECT_EQ(_BiDiRelease(h, &st), 1);
}

TEST_F(DosChannelDriver, WithoutTheDriverLoadedEveryConnectFails) {
  struct Case {
    const char* name;
    const char* config_sys;
    bool driver_file;
    bool works;
  } cases[] = {
      {"driver line and file", bidi_test::kDriverLine, true, true},
      {"loaded high", "FILES=30\r\nDEVICEHIGH=C:\\QX2740\\PORTLINK.SYS\r\n", true, true},
      {"no CONFIG.SYS", nullptr, true, false},
      {"no driver line", "FILES=30\r\nDEVICE=C:\\DOS\\HIMEM.SYS\r\n", true, false},
      {"line but no file", bidi_test::kDriverLine, false, false},
  };
  for (const Case& k : cases) {
    TempDrive c;
    Booted box(c, "", k.config_sys, k.driver_file);
    reset_channel();
    for (const char* name : {"BIDI1", "BIDI2", "BIDI3"}) {
      uint16_t st = kBidiTimeouts;
      int16_t h = _BiDiConnect(name, &st);
      EXPECT_EQ(h != 0, k.works) << k.name << " " << name;
      if (!k.works) {
        EXPECT_EQ(st, kBidiFail) << k.name;
      }
      _BiDiRelease(h, &st);
    }
  }
}

TEST_F(DosChannelDriver, StatusWordsOfThePrinterReachTheCaller) {
  struct Case {
    const char* words;
    uint16_t status;
  } cases[] = {
      {"", 0x8002},  // the restart packet of power-on waits
      {"busy on", 0x8400},
      {"port-error on", 0x1000},
      {"not-ready on", 0x8100},
  };
  for (const Case& k : cases) {
    TempDrive c;
    Booted box(c);
    reset_channel();
    if (*k.words) {
      ASSERT_EQ(box.sim(k.words), "");
    }
    uint16_t st = kBidiTimeouts;
    int16_t h = _BiDiConnect("BIDI1", &st);
    EXPECT_GT(h, 4) << k.words;
    EXPECT_EQ(st, k.status) << k.words;
    if (k.status == 0x8002) {
      // Draining empties the channel.
      while (st == 0x8002) _BiDiRead(h, buffer, 100, &st);
      EXPECT_EQ(st, 0x8000);
    }
    EXPECT_EQ(_BiDiRelease(h, &st), 1);
  }
}

}  // namespace
