// Keyboard, clock, trace, run time and the machine's interrupt points.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "pc/clock.h"
#include "pc/frontend/frontend.h"
#include "pc/keyboard.h"
#include "pc/keytable.h"
#include "pc/machine.h"
#include "pc/runtime.h"
#include "pc/services.h"
#include "pc/trace.h"

namespace {

pc::Settings virtual_clock() {
  return pc::Settings::parse("[clock]\nmode = virtual\n");
}

// A front-end that counts its calls and can act at them.
class Probe final : public pc::Frontend {
 public:
  int pumps = 0, idles = 0;
  std::vector<unsigned> waits;  // what each idle may wait
  int key_at_idle = 0;          // pushes key at that idle
  uint16_t key = 0;
  bool call_service_in_pump = false;
  bool exit_in_pump = false;
  void pump(pc::Machine&) override {
    ++pumps;
    if (call_service_in_pump) pc::bios_ticks();  // itself an interrupt point
    if (exit_in_pump) exit_in_pump = false, throw pc::ProgramExit{5};
  }
  void idle(pc::Machine& m, unsigned ms) override {
    waits.push_back(ms);
    if (++idles == key_at_idle) m.keyboard().push(key);
  }
  void tone(unsigned, unsigned) override {}
  void finish(pc::Machine&, int) override {}
};

uint16_t bios(uint8_t fn, bool* none = nullptr) {
  pc::Regs r;
  r.ax = uint16_t(fn << 8);
  pc::int16(r);
  if (none) *none = r.cf;
  return r.ax;
}

TEST(CoreKeyboard, PeekReadAndShiftFlags) {
  pc::Machine m(virtual_clock());
  pc::CurrentMachine use(m);
  bool none = false;
  bios(0x01, &none);
  EXPECT_TRUE(none);
  ASSERT_TRUE(m.keyboard().push(0x1E61));  // "a"
  ASSERT_TRUE(m.keyboard().push(0x3B00));  // F1
  EXPECT_EQ(bios(0x01, &none), 0x1E61);
  EXPECT_FALSE(none);
  EXPECT_EQ(bios(0x01, &none), 0x1E61);  // peeking leaves the key
  EXPECT_EQ(bios(0x00), 0x1E61);
  EXPECT_EQ(bios(0x00), 0x3B00);
  EXPECT_EQ(m.keyboard().pending(), 0);
  m.keyboard().set_shift_flags(pc::kLeftShift | pc::kNumLock);
  EXPECT_EQ(bios(0x02) & 0xFF, 0x22);
  EXPECT_EQ(pc::peekb(0x40, 0x17), 0x22);
}

TEST(CoreKeyboard, FullBufferDropsTheKeyWithABeep) {
  pc::Machine m(virtual_clock());
  pc::CurrentMachine use(m);
  m.trace().keep_in_memory(true);
  for (int i = 0; i < pc::Keyboard::kCapacity; ++i) EXPECT_TRUE(m.keyboard().push(uint16_t(i)));
  EXPECT_FALSE(m.keyboard().push(0x1C0D));
  EXPECT_EQ(m.trace().kept(), "0 tone 800 50\n");
  for (int i = 0; i < pc::Keyboard::kCapacity; ++i) EXPECT_EQ(bios(0x00), i);  // in order
}

TEST(CoreKeyboard, WaitingReadIdlesUntilAKeyArrives) {
  pc::Machine m(virtual_clock());
  pc::CurrentMachine use(m);
  auto probe = std::make_unique<Probe>();
  Probe* p = probe.get();
  p->key_at_idle = 4;
  p->key = 0x1C0D;
  m.set_frontend(std::move(probe));
  EXPECT_EQ(bios(0x00), 0x1C0D);
  EXPECT_EQ(p->idles, 4);
  EXPECT_EQ(m.clock().now_ms(), 4u * pc::Machine::kIdleVirtualMs);
  // A peek that finds nothing is an idle poll too.
  bool none = false;
  bios(0x01, &none);
  EXPECT_TRUE(none);
  EXPECT_EQ(p->idles, 5);
}

// A keyboard check between two printed bytes is not an idle moment: a printout that looks for
// Esc after every byte must not sleep a slice a byte. A poll with no work before it still waits,
// and the virtual clock advances as for any poll.
TEST(CoreKeyboard, APollRightAfterAPrintedByteDoesNotWait) {
  pc::Machine m(pc::Settings::parse("[clock]\nmode = virtual\n[lpt1]\nendpoint = sim\n"));
  pc::CurrentMachine use(m);
  auto probe = std::make_unique<Probe>();
  Probe* p = probe.get();
  m.set_frontend(std::move(probe));
  auto print = [](uint8_t b) {
    pc::Regs r;
    r.ax = b;  // AH 0: print AL
    r.dx = 0;
    pc::int17(r);
    return r.ah();
  };
  auto status = [] {
    pc::Regs r;
    r.ax = 0x0200;
    r.dx = 0;
    pc::int17(r);
  };
  bool none = false;
  ASSERT_EQ(print('A'), 0x90);
  bios(0x01, &none);
  bios(0x01, &none);
  status();
  bios(0x01, &none);
  ASSERT_EQ(print('B'), 0x90);
  bios(0x01, &none);
  EXPECT_EQ(p->waits,
            (std::vector<unsigned>{0, pc::Machine::kIdleRealMs, pc::Machine::kIdleRealMs, 0}));
  EXPECT_EQ(m.clock().now_ms(), 4u * pc::Machine::kIdleVirtualMs);
}

TEST(CoreClock, VirtualClockTicksCalendarAndDelays) {
  pc::Machine m(virtual_clock());
  pc::CurrentMachine use(m);
  EXPECT_EQ(m.clock().mode(), pc::Clock::Mode::virtual_);
  EXPECT_EQ(pc::time(), int32_t(pc::Clock::kVirtualEpoch));
  EXPECT_EQ(pc::bios_ticks(), 0u);  // the epoch is a midnight
  pc::delay(1000);
  EXPECT_EQ(pc::clock(), 18);  // 18.2 ticks a second
  EXPECT_EQ(pc::time(), int32_t(pc::Clock::kVirtualEpoch) + 1);
  pc::delay(9000);
  EXPECT_EQ(pc::clock(), 182);
  EXPECT_EQ(pc::peekw(0x40, 0x6C), 182);  // the data area follows at interrupt points
  pc::tone(850, 100);
  EXPECT_EQ(m.clock().now_ms(), 10100u);
}

TEST(CoreClock, AReadOnlyLoopStillSeesTimePass) {
  pc::Machine m(virtual_clock());
  pc::CurrentMachine use(m);
  int32_t start = pc::time();
  long reads = 0;
  while (pc::time() - start < 2) ++reads;
  EXPECT_EQ(reads, long(pc::Clock::kReadsPerStep) * 2000 - 2);
  // A delay resets the count: reads just below the step do not move the clock.
  pc::delay(1);
  uint64_t t = m.clock().now_ms();
  for (unsigned i = 0; i + 1 < pc::Clock::kReadsPerStep; ++i) pc::clock();
  EXPECT_EQ(m.clock().now_ms(), t);
}

TEST(CoreClock, RealClockFollowsTheHost) {
  pc::Machine m(pc::Settings::parse("[clock]\nmode = real\n"));
  pc::CurrentMachine use(m);
  EXPECT_EQ(m.clock().mode(), pc::Clock::Mode::real);
  m.clock().advance(100000);  // ignored
  EXPECT_LT(m.clock().now_ms(), 100000u);
  EXPECT_NEAR(double(pc::time()), double(::time(nullptr)), 1.0);
  EXPECT_LT(pc::bios_ticks(), 1573041u);  // within one day
  // Without a front-end the default clock follows the front-end setting.
  pc::Machine h(pc::Settings::parse("[display]\nfrontend = headless\n"));
  EXPECT_EQ(h.clock().mode(), pc::Clock::Mode::virtual_);
  pc::Machine s(pc::Settings::parse(""));
  EXPECT_EQ(s.clock().mode(), pc::Clock::Mode::real);
}

TEST(CoreMachine, IdleAdvancesTheVirtualClockAndInterruptPointsNeverNest) {
  pc::Machine m(virtual_clock());
  pc::CurrentMachine use(m);
  m.idle();
  EXPECT_EQ(m.clock().now_ms(), pc::Machine::kIdleVirtualMs);
  auto probe = std::make_unique<Probe>();
  Probe* p = probe.get();
  p->call_service_in_pump = true;
  m.set_frontend(std::move(probe));
  pc::interrupt_point();
  pc::bios_ticks();
  EXPECT_EQ(p->pumps, 2);
  m.idle();
  EXPECT_EQ(p->idles, 1);
  EXPECT_EQ(p->pumps, 3);
  // A program end thrown from inside an interrupt point leaves the machine usable.
  p->exit_in_pump = true;
  EXPECT_THROW(pc::interrupt_point(), pc::ProgramExit);
  pc::interrupt_point();
  EXPECT_EQ(p->pumps, 5);
}

std::vector<int> g_order;
void first() {
  g_order.push_back(1);
}
void second() {
  g_order.push_back(2);
}
void third_exits() {
  g_order.push_back(3);
  pc::exit(7);
}

TEST(CoreRuntime, ExitRunsHandlersInReverseOnceAndTracesTheStatus) {
  pc::Machine m(virtual_clock());
  pc::CurrentMachine use(m);
  m.trace().keep_in_memory(true);
  g_order.clear();
  ASSERT_EQ(pc::atexit(first), 0);
  ASSERT_EQ(pc::atexit(second), 0);
  try {
    pc::exit(4);
    FAIL();
  } catch (const pc::ProgramExit& e) {
    EXPECT_EQ(e.status, 4);
  }
  EXPECT_EQ(g_order, (std::vector<int>{2, 1}));
  EXPECT_THROW(pc::exit(4), pc::ProgramExit);  // nothing runs twice
  EXPECT_EQ(g_order.size(), 2u);
  EXPECT_EQ(m.trace().kept(), "0 exit 4\n");
}

TEST(CoreRuntime, AnExitFromAHandlerFinishesTheRestWithItsStatus) {
  pc::Machine m(virtual_clock());
  pc::CurrentMachine use(m);
  m.trace().keep_in_memory(true);
  g_order.clear();
  pc::atexit(first);
  pc::atexit(third_exits);
  pc::atexit(second);
  int status = -1;
  try {
    pc::exit(0);
  } catch (const pc::ProgramExit& e) {
    status = e.status;
  }
  EXPECT_EQ(status, 7);
  EXPECT_EQ(g_order, (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(m.trace().kept(), "0 exit 7\n");
}

TEST(CoreRuntime, HandlerTableAndStandardError) {
  pc::Machine m(virtual_clock());
  pc::CurrentMachine use(m);
  for (int i = 0; i < 32; ++i) ASSERT_EQ(pc::atexit(first), 0);
  EXPECT_EQ(pc::atexit(first), -1);
  m.runtime().set_stderr_echo(false);
  pc::write_stderr("\r\nFatal error\r\n", 15);
  EXPECT_EQ(m.runtime().stderr_text(), "\r\nFatal error\r\n");
}

TEST(CoreRuntime, FarHeapKeepsToItsLimit) {
  pc::Machine m(pc::Settings::parse("[clock]\nmode = virtual\n[memory]\nfar = 200000\n"));
  pc::CurrentMachine use(m);
  void* a = pc::farmalloc(155528);  // one whole 16-colour screen image
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(pc::farmalloc(155528), nullptr);
  pc::farfree(a);
  void* b = pc::farcalloc(155528, 1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(static_cast<uint8_t*>(b)[155527], 0);
  pc::farfree(b);
  EXPECT_EQ(pc::farcalloc(0x10000, 0x10000), nullptr);  // size overflows 32 bits
  m.runtime().set_heap_limit(0);
  EXPECT_EQ(pc::farmalloc(1), nullptr);
  pc::farfree(nullptr);
  pc::Machine neg(pc::Settings::parse("[memory]\nfar = -5\n"));
  pc::CurrentMachine use2(neg);
  EXPECT_EQ(pc::farmalloc(1), nullptr);
}

TEST(CoreTrace, LinesCarryTheClockAndJoinByteRuns) {
  namespace fs = std::filesystem;
  fs::path file = fs::temp_directory_path() / ("inkpc_trace_" + std::to_string(getpid()));
  pc::Machine m(virtual_clock());
  pc::CurrentMachine use(m);
  m.trace().event("dropped while the trace is off");
  ASSERT_TRUE(m.trace().open(file.string()));
  m.trace().keep_in_memory(true);
  pc::delay(1234);
  m.trace().byte_run("lpt1 out", 0x1B);
  m.trace().byte_run("lpt1 out", 0x40);
  m.trace().byte_run("lpt2 out", 0x0D);  // another port starts its own line
  pc::delay(1);
  m.trace().byte_run("lpt2 out", 0x0A);  // a later byte too
  const uint8_t packet[] = {0xA5, 0x00, 0x07};
  m.trace().bytes("bidi1 write", packet);
  m.trace().event("mode 12");
  const char* want =
      "1234 lpt1 out 1b 40\n1234 lpt2 out 0d\n1235 lpt2 out 0a\n1235 bidi1 write a5 00 07\n"
      "1235 mode 12\n";
  EXPECT_EQ(m.trace().kept(), want);
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), want);
  EXPECT_FALSE(m.trace().open("/nonexistent-dir/trace.txt"));
  fs::remove(file);
}

}  // namespace
