// Windows from a DOS box: the multiplex answers per [windows] setting and the printer-port
// virtual device's entry point as the Windows transport calls it.
#include <gtest/gtest.h>

#include <string>

#include "pc/lpt/lpt.h"
#include "pc/machine.h"
#include "pc/trace.h"
#include "pc/windows.h"

namespace {

pc::Settings settings(const std::string& windows) {
  return pc::Settings::parse("[lpt1]\nendpoint = sim\n[clock]\nmode = virtual\n[windows]\n" +
                             windows);
}

pc::Regs mux(uint16_t ax, uint16_t bx = 0) {
  pc::Regs r;
  r.ax = ax;
  r.bx = bx;
  r.es = 0x1234;  // stale values that a missing entry must clear
  r.di = 0x5678;
  pc::int2f(r);
  return r;
}

bool has_entry(uint16_t id) {
  pc::Regs r = mux(0x1684, id);
  return r.es != 0 || r.di != 0;
}

TEST(WindowsVxd, MultiplexAnswersPerMode) {
  struct Case {
    const char* ini;
    uint16_t ax4680, ax1600;
    bool vpicd, printer;
  } cases[] = {
      {"", 0x4680, 0x1600, false, false},
      {"mode = none\n", 0x4680, 0x1600, false, false},
      {"mode = standard\n", 0x0000, 0x1600, false, false},
      {"mode = enhanced\n", 0x4680, 0x0A03, true, true},
      {"mode = Enhanced\nvxd = no\n", 0x4680, 0x0A03, true, false},
      {"mode = standard\nvxd = yes\n", 0x0000, 0x1600, false, false},
  };
  for (const Case& c : cases) {
    pc::Machine m(settings(c.ini));
    pc::CurrentMachine use(m);
    EXPECT_EQ(mux(0x4680).ax, c.ax4680) << c.ini;
    EXPECT_EQ(mux(0x1600).ax, c.ax1600) << c.ini;
    EXPECT_EQ(has_entry(0x0003), c.vpicd) << c.ini;
    EXPECT_EQ(has_entry(0x302F), c.printer) << c.ini;
    EXPECT_FALSE(has_entry(0x1234)) << c.ini;
  }
}

struct Vxd {
  uint16_t seg = 0, off = 0;
  Vxd() {
    pc::Regs r = mux(0x1684, 0x302F);
    seg = r.es;
    off = r.di;
  }
  pc::Regs call(uint16_t dx, uint16_t cx, uint16_t ax = 0, void* buf = nullptr, uint16_t bx = 0,
                uint16_t di = 0) {
    pc::Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    r.di = di;
    pc::callfar(seg, off, r, buf);
    return r;
  }
};

TEST(WindowsVxd, TransportOverTheSimulatedPrinter) {
  pc::Machine m(settings("mode = enhanced\n"));
  pc::CurrentMachine use(m);
  m.trace().keep_in_memory(true);
  Vxd v;
  // Connect LPT1 with the panel's time-outs in seconds.
  pc::Regs r = v.call(13, 0, 0, nullptr, 15, 45);
  EXPECT_FALSE(r.cf);
  EXPECT_EQ(r.dx, 0x8002);  // the restart packet waits
  EXPECT_TRUE(m.windows().timeouts(1).set);
  EXPECT_EQ(m.windows().timeouts(1).first, 15);
  EXPECT_EQ(m.windows().timeouts(1).second, 45);

  uint8_t buf[200];
  r = v.call(16, 0, sizeof buf, buf);
  ASSERT_FALSE(r.cf);
  ASSERT_GT(r.ax, 2);
  EXPECT_NE(std::string(reinterpret_cast<char*>(buf), r.ax).find("Color Tessavolen 2740"),
            std::string::npos);
  do {
    r = v.call(15, 0, 100, buf);
    ASSERT_FALSE(r.cf);
  } while (r.dx == 0x8002);
  EXPECT_EQ(r.dx, 0x8000);
  uint8_t query[] = {0xA5, 0x00, 0x03, 0x50, 0x04, 0x0A};
  r = v.call(14, 0, sizeof query, query);
  EXPECT_FALSE(r.cf);
  EXPECT_EQ(r.ax, 6);
  EXPECT_EQ(r.dx, 0x8002);
  r = v.call(15, 0, 100, buf);
  EXPECT_GT(r.ax, 5);
  EXPECT_EQ(buf[0], 0xA5);
  r = v.call(17, 0);
  EXPECT_FALSE(r.cf);
  // Released: further calls fail until the next connect.
  r = v.call(14, 0, sizeof query, query);
  EXPECT_TRUE(r.cf);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.dx, 0x0800);
  EXPECT_TRUE(v.call(17, 0).cf);

  const std::string& t = m.trace().kept();
  EXPECT_NE(t.find("bidi1 read 00 "), std::string::npos) << t;
  EXPECT_NE(t.find("bidi1 write a5 00 03 50 04 0a\n"), std::string::npos) << t;
  EXPECT_NE(t.find("bidi1 read a5 "), std::string::npos) << t;
}

TEST(WindowsVxd, RefusedCalls) {
  pc::Machine m(settings("mode = enhanced\n"));
  pc::CurrentMachine use(m);
  ASSERT_TRUE(m.lpt().control("port-error on", nullptr));
  Vxd v;
  struct Case {
    uint16_t dx, cx;
    uint16_t status;
  } cases[] = {
      {13, 0, 0x1000},                                    // the port cannot be opened
      {13, 1, 0x1000},                                    // LPT2 is not there
      {13, 3, 0x0800},                                    // no LPT4
      {14, 0, 0x0800},                                    // not connected
      {15, 2, 0x0800}, {16, 0, 0x0800}, {12, 0, 0x0800},  // unknown function
      {18, 0, 0x0800},
  };
  for (const Case& c : cases) {
    pc::Regs r = v.call(c.dx, c.cx, 4);
    EXPECT_TRUE(r.cf) << c.dx << " " << c.cx;
    EXPECT_EQ(r.ax, 0) << c.dx << " " << c.cx;
    EXPECT_EQ(r.dx, c.status) << c.dx << " " << c.cx;
  }
  // A connected port with no buffer to move.
  ASSERT_TRUE(m.lpt().control("port-error off", nullptr));
  ASSERT_FALSE(v.call(13, 0).cf);
  EXPECT_TRUE(v.call(14, 0, 4, nullptr).cf);
  EXPECT_FALSE(v.call(17, 0).cf);

  // The interrupt controller's entry and any other address are not callable.
  pc::Regs r;
  r.dx = 13;
  pc::callfar(pc::Windows::kEntrySeg, pc::Windows::kVpicdOff, r);
  EXPECT_TRUE(r.cf);
  r.cf = false;
  pc::callfar(0, 0, r);
  EXPECT_TRUE(r.cf);
}

TEST(WindowsVxd, EntryIsDeadWithoutTheDevice) {
  pc::Machine m(settings("mode = enhanced\nvxd = no\n"));
  pc::CurrentMachine use(m);
  pc::Regs r;
  r.dx = 13;
  pc::callfar(pc::Windows::kEntrySeg, pc::Windows::kPrinterOff, r);
  EXPECT_TRUE(r.cf);
}

}  // namespace
