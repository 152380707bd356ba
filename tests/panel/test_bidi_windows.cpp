// The Windows transport: the choice made at connect, the registers the virtual device gets (seen
// through what it did), and the failures of its own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "panel/printer/bidi.h"
#include "pc/lpt/lpt.h"
#include "pc/windows.h"
#include "test_bidi_machine.h"
#include "tests/support/fresh_link.h"

namespace {

using WindowsChannel = link_test::Fresh;

using namespace panel;
using bidi_test::Booted;
using bidi_test::TempDrive;

constexpr const char* kEnhanced = "[windows]\nmode = enhanced\nvxd = yes\n[lpt2]\nendpoint = sim\n";

TEST_F(WindowsChannel, TheTransportIsChosenAtConnect) {
  struct Case {
    const char* name;
    const char* ini;
    bool windows, vpicd;
  } cases[] = {
      {"plain DOS", "", false, false},
      {"standard mode", "[windows]\nmode = standard\n", false, false},
      {"enhanced, no printer device", "[windows]\nmode = enhanced\nvxd = no\n", false, true},
      {"enhanced with the printer device", kEnhanced, true, true},
  };
  for (const Case& k : cases) {
    TempDrive c;
    Booted box(c, k.ini);
    reset_channel();
    uint16_t st = kBidiTimeouts;
    int16_t h = _BiDiConnect("BIDI1", &st);
    ASSERT_NE(h, 0) << k.name;
    EXPECT_EQ(!lpfnOrv01.null(), k.windows) << k.name;
    EXPECT_EQ(!lpfnVPICD.null(), k.vpicd) << k.name;
    // Each transport reports its time-outs in its own unit: ticks to the driver, seconds to
    // the virtual device.
    pc::Lpt::Timeouts dos = box.m().lpt().timeouts(1);
    pc::Windows::Timeouts win = box.m().windows().timeouts(1);
    EXPECT_EQ(dos.set, !k.windows) << k.name;
    EXPECT_EQ(win.set, k.windows) << k.name;
    if (k.windows) {
      EXPECT_EQ(h, 1);
      EXPECT_EQ(win.first, 15);
      EXPECT_EQ(win.second, 45);
      EXPECT_EQ(lpfnOrv01.seg, pc::Windows::kEntrySeg);
      EXPECT_EQ(lpfnOrv01.off, pc::Windows::kPrinterOff);
      EXPECT_EQ(lpfnVPICD.off, pc::Windows::kVpicdOff);
    } else {
      EXPECT_EQ(dos.first, 270);
      EXPECT_EQ(dos.second, 810);
    }
    EXPECT_EQ(_BiDiRelease(h, &st), 1) << k.name;
  }
}

TEST_F(WindowsChannel, OperationsReachThePortOfTheHandle) {
  TempDrive c;
  // The virtual device stands in for the driver: no CONFIG.SYS line is needed.
  Booted box(c, kEnhanced, nullptr, false);
  reset_channel();
  uint16_t st = kBidiTimeouts;
  int16_t h = _BiDiConnect("BIDI2", &st);
  ASSERT_EQ(h, 2);
  EXPECT_TRUE(box.m().windows().timeouts(2).set);
  EXPECT_FALSE(box.m().windows().timeouts(1).set);
  EXPECT_EQ(st, 0x8002);  // the power-on restart packet waits

  while (st == 0x8002) _BiDiRead(h, buffer, 100, &st);
  EXPECT_EQ(st, 0x8000);
  uint8_t req[] = {0xA5, 0x00, 0x06, 0x50, 0x03, 0x03, 0x01, 0x0F, 0x0F};
  EXPECT_EQ(_BiDiWrite(h, req, int16_t(sizeof req), &st), 9);
  EXPECT_NE(box.m().trace().kept().find("bidi2 write a5 00 06 50 03 03 01 0f 0f"),
            std::string::npos);
  EXPECT_EQ(st, 0x8002);  // the reply to the selection
  EXPECT_GT(_BiDiRead(h, buffer, 100, &st), 0);

  int16_t n = _BiDiReadDeviceID(h, buffer, 200, &st);
  ASSERT_GT(n, 2);
  std::string id(reinterpret_cast<char*>(buffer) + 2, size_t(n - 2));
  EXPECT_NE(id.find("Tessavolen 2740"), std::string::npos);

  EXPECT_EQ(_BiDiRelease(h, &st), 1);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(_BiDiWrite(h, req, 9, &st), 0);  // released: the device refuses
  EXPECT_EQ(st, kBidiFail);
}

TEST_F(WindowsChannel, WriteReadSendsThenReadsIntoTheSameBuffer) {
  TempDrive c;
  Booted box(c, kEnhanced);
  reset_channel();
  uint16_t st = kBidiTimeouts;
  int16_t h = _BiDiConnect("BIDI1", &st);
  while (st == 0x8002) _BiDiRead(h, buffer, 100, &st);
  uint8_t data[100] = {0xA5, 0x00, 0x03, 0x50, 0x04, 0x0A};
  EXPECT_GT(_BiDiWriteRead(h, data, 6, &st), 0);
  EXPECT_NE(box.m().trace().kept().find("bidi1 write a5 00 03 50 04 0a"), std::string::npos);
  EXPECT_NE(box.m().trace().kept().find("bidi1 read a5"), std::string::npos);
  EXPECT_EQ(data[0], 0xA5);
  _BiDiRelease(h, &st);
}

TEST_F(WindowsChannel, UnknownNamesMissingPortsAndHandleZeroFail) {
  TempDrive c;
  Booted box(c, kEnhanced);
  reset_channel();
  for (const char* name : {"bidi1", "BIDI4", "BIDI", "BIDI1 ", "LPT1"}) {
    uint16_t st = kBidiTimeouts;
    EXPECT_EQ(_BiDiConnect(name, &st), 0) << name;
    EXPECT_EQ(st, kBidiFail) << name;
    // Release after the failed connect: harmless.
    EXPECT_EQ(_BiDiRelease(0, &st), 0);
    EXPECT_EQ(st, kBidiFail);
  }
  uint16_t st = kBidiTimeouts;
  EXPECT_EQ(_BiDiConnect("BIDI3", &st), 0);  // LPT3 has nothing behind it
  EXPECT_TRUE(st & kBidiPortError);

  for (auto op : {_BiDiWrite, _BiDiRead, _BiDiReadDeviceID, _BiDiWriteRead}) {
    st = 0x8000;
    EXPECT_EQ(op(0, buffer, 10, &st), 0);
    EXPECT_EQ(st, kBidiFail);
  }
}

TEST_F(WindowsChannel, ConnectFailsWhenTheDeviceHasGoneSinceDetection) {
  TempDrive c;
  Booted box(c, kEnhanced);
  reset_channel();
  uint16_t st = kBidiTimeouts;
  // The Orv calls ask for both entry points again; with plain DOS they are missing.
  TempDrive c2;
  Booted plain(c2);
  EXPECT_EQ(OrvConnect("BIDI1", &st), 0);
  EXPECT_EQ(st, kBidiFail);
}

}  // namespace
