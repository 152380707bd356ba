// Critical errors: a drive whose folder has gone is not ready, and the installed handler's answer
// decides whether the call is retried, fails or ends the program.
#include <string>

#include "pc/clock.h"
#include "pc/dos/crt.h"
#include "tests/pc/test_dos_fixture.h"

namespace dostest {
namespace {

namespace crt = pc::crt;

// What the handler does; static, as a handler is a plain function.
struct HandlerState {
  int answer = 3;
  int calls = 0;
  int ready_after = -1;  // the disk comes back on this call
  int errval = -1, ax = -1;
  fs::path floppy, away;  // where the drive's folder is, and where it went
};
HandlerState g;

int handler(int errval, int ax, int, int) {
  ++g.calls;
  g.errval = errval;
  g.ax = ax;
  if (g.calls == g.ready_after) fs::rename(g.away, g.floppy);
  crt::hardresume(g.answer);
  return 3;  // hardresume's answer wins
}

using Critical = DosTest;

TEST_F(Critical, AnswersOfTheHandler) {
  struct Case {
    const char* what;
    bool install;
    int answer;
    int ready_after;
    bool succeeds;
    int calls;
    uint64_t waited_ms;  // half a second before each retry
  };
  const Case cases[] = {
      {"no handler: DOS fails the call", false, 0, -1, false, 0, 0},
      {"fail", true, 3, -1, false, 1, 0},
      {"ignore", true, 0, -1, false, 1, 0},
      {"retry until the disk is back", true, 1, 3, true, 3, 1500},
      {"retry a disk that never comes", true, 1, -1, false, 61, 30000},
  };
  write_file(a() / "README", "r");
  for (const Case& k : cases) {
    g = HandlerState();
    g.answer = k.answer;
    g.ready_after = k.ready_after;
    g.floppy = a();
    g.away = tmp_.path() / "out-of-drive";
    fs::rename(g.floppy, g.away);
    crt::harderr(k.install ? handler : nullptr);
    uint64_t before = machine().clock().now_ms();
    int h = open("A:\\README", 0);
    EXPECT_EQ(h >= 0, k.succeeds) << k.what;
    if (!k.succeeds) {
      EXPECT_EQ(h, -0x15) << k.what;
    }
    EXPECT_EQ(g.calls, k.calls) << k.what;
    EXPECT_EQ(machine().clock().now_ms() - before, k.waited_ms) << k.what;
    if (k.calls) {
      EXPECT_EQ(g.errval, 2) << k.what;  // drive not ready
      EXPECT_EQ(g.ax, 0) << k.what;      // A:, a read
    }
    if (h >= 0) call(0x3E00, nullptr, uint16_t(h));
    if (!fs::exists(a())) fs::rename(g.away, a());
  }
}

TEST_F(Critical, WhichCallsNeedTheDisk) {
  crt::harderr(handler);
  g = HandlerState();
  fs::remove_all(a());
  EXPECT_EQ(create("A:\\NEW.TXT"), -0x15);
  EXPECT_EQ(g.ax, 0x0100);  // a write to A:
  pc::crt::dfree f;
  crt::getdfree(1, &f);
  EXPECT_EQ(f.df_sclus, 0xFFFF);
  int before = g.calls;
  EXPECT_EQ(call(0x4408, nullptr, 1).ax, 0);  // removable or not needs no disk
  crt::setdisk(0);
  EXPECT_EQ(crt::getdisk(), 0);
  EXPECT_GE(create("C:\\FINE.TXT"), 5);  // other drives go on as ever
  EXPECT_EQ(g.calls, before);
}

TEST_F(Critical, AbortEndsTheProgram) {
  g = HandlerState();
  g.answer = 2;
  crt::harderr(handler);
  fs::remove_all(a());
  try {
    open("A:\\README", 0);
    ADD_FAILURE() << "the program went on";
  } catch (const pc::ProgramExit& e) {
    EXPECT_EQ(e.status, 1);
  }
}

}  // namespace
}  // namespace dostest
