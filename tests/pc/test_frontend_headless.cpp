// The headless front-end and run_program, driving a tiny program: it sets the graphics mode,
// polls the keyboard, paints a block in colour 4 on "r" and ends on Esc.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "pc/clock.h"
#include "pc/frontend/frontend.h"
#include "pc/frontend/png.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/run.h"
#include "pc/runtime.h"
#include "pc/services.h"
#include "pc/trace.h"

namespace fs = std::filesystem;

namespace {

struct Seen {
  std::vector<uint16_t> keys;
  std::vector<uint64_t> key_ms;
  std::string argv0;
  bool restored = false;
  bool started = false;
  // The long wait "w" starts: when input ended it, what was typed by then, and the trace then.
  uint64_t waited_ms = 0;
  int pending_after_wait = 0;
  std::string trace_after_wait;
};
Seen g_seen;

void restore_text() {
  g_seen.restored = true;
  pc::Regs r;
  r.ax = 0x0003;
  pc::int10(r);
}

int tiny_program(int, char** argv) {
  g_seen.started = true;
  g_seen.argv0 = argv[0];
  pc::atexit(restore_text);
  pc::Regs r;
  r.ax = 0x0012;
  pc::int10(r);
  for (;;) {
    pc::Regs k;
    k.ax = 0x0100;
    pc::int16(k);
    if (k.cf) continue;  // nothing waiting
    k.ax = 0x0000;
    pc::int16(k);
    g_seen.keys.push_back(k.ax);
    g_seen.key_ms.push_back(pc::current().clock().now_ms());
    if (k.al() == 27) return 0;
    if (k.al() == 'r')
      for (int y = 10; y < 20; ++y) pc::vram_plane(2)[y * 80 + 2] = 0xFF;  // x 16-23 red
    if (k.al() == 'w') {
      pc::Machine& m = pc::current();
      const uint64_t start = m.clock().now_ms();
      while (!pc::input_waiting() && m.clock().now_ms() - start < 10000) pc::delay(15);
      g_seen.waited_ms = m.clock().now_ms() - start;
      g_seen.pending_after_wait = m.keyboard().pending();
      g_seen.trace_after_wait = m.trace().kept();
    }
  }
}

struct Png {
  unsigned width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[size_t(y) * width + size_t(x)]; }
};

bool read_png(const fs::path& path, Png* out) {
  pc::Frame f;
  if (!pc::read_png(path.string(), &f)) return false;
  out->width = unsigned(f.width);
  out->height = unsigned(f.height);
  out->pixels = std::move(f.pixels);
  return true;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen = Seen();
    dir_ = fs::temp_directory_path() /
           ("inkpc_headless_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "scripts");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs tiny_program on a machine of its own with the headless front-end.
  int run(const std::string& script, std::string* error = nullptr, const std::string& extra = "") {
    std::ofstream(dir_ / "scripts/s.txt") << script;
    pc::Settings s = pc::Settings::parse("[display]\nfrontend = headless\n[input]\nscript = " +
                                         (dir_ / "scripts/s.txt").string() + "\n" + extra);
    pc::Machine m(s);
    pc::CurrentMachine use(m);
    m.runtime().set_stderr_echo(false);
    m.trace().keep_in_memory(true);
    std::string err;
    auto fe = pc::make_frontend("headless", m, s, &err);
    if (error) *error = err;
    if (!fe) return -1;
    m.set_frontend(std::move(fe));
    int status = -1;
    try {
      m.runtime().exit(tiny_program(0, nullptr_argv()));
    } catch (const pc::ProgramExit& e) {
      status = e.status;
    }
    trace_ = m.trace().kept();
    stderr_ = m.runtime().stderr_text();
    return status;
  }
  static char** nullptr_argv() {
    static char name[] = "TINY";
    static char* argv[] = {name, nullptr};
    return argv;
  }

  fs::path dir_;
  std::string trace_, stderr_;
};

TEST_F(Headless, KeysTypingAndSnapsReachTheProgram) {
  ASSERT_EQ(run("snap before.png\n"
                "key r\n"
                "snap shots_after.png\n"
                "type aB!\n"
                "snap " +
                (dir_ / "abs.png").string() +
                "\n"
                "key Esc\n"),
            0)
      << stderr_;
  EXPECT_EQ(g_seen.keys, (std::vector<uint16_t>{0x1372, 0x1E61, 0x3042, 0x0221, 0x011B}));
  EXPECT_TRUE(g_seen.restored);
  EXPECT_EQ(stderr_, "");
  Png before, after, abs;
  ASSERT_TRUE(read_png(dir_ / "scripts/before.png", &before));
  ASSERT_TRUE(read_png(dir_ / "scripts/shots_after.png", &after));
  ASSERT_TRUE(read_png(dir_ / "abs.png", &abs));
  EXPECT_EQ(after.width, 640u);
  EXPECT_EQ(after.height, 480u);
  EXPECT_EQ(before.at(16, 10), 0u);  // taken before the program acted on "r"
  EXPECT_EQ(after.at(16, 10), 0xAA0000u);
  EXPECT_EQ(after.at(23, 19), 0xAA0000u);
  EXPECT_EQ(after.at(24, 19), 0u);
  EXPECT_EQ(after.at(16, 20), 0u);
  // One key an idle pass: each arrives one idle step after the one before.
  for (size_t i = 1; i < g_seen.key_ms.size(); ++i)
    EXPECT_EQ(g_seen.key_ms[i] - g_seen.key_ms[i - 1], pc::Machine::kIdleVirtualMs);
  EXPECT_NE(trace_.find(" mode 12\n"), std::string::npos);
  EXPECT_NE(trace_.find(" snap before.png\n"), std::string::npos);
  EXPECT_NE(trace_.find(" snap shots_after.png\n"), std::string::npos);
  EXPECT_NE(trace_.find(" exit 0\n"), std::string::npos);
  EXPECT_LT(trace_.find("snap before.png"), trace_.find("snap shots_after.png"));
}

// A program in a wait that input may end gets the key that follows an elapsed wait at its time;
// a key without a wait before it, a snap and a printer word wait for the program's next poll.
TEST_F(Headless, ALongWaitIsOfferedTheKeyThatFollowsAWait) {
  ASSERT_EQ(run("key w\nwait 500\nkey a\nkey b\nsnap after.png\nkey Esc\n"), 0) << stderr_;
  EXPECT_GE(g_seen.waited_ms, 500u);
  EXPECT_LE(g_seen.waited_ms, 530u);
  EXPECT_EQ(g_seen.pending_after_wait, 1);  // a, not b
  EXPECT_EQ(g_seen.trace_after_wait.find("snap"), std::string::npos);
  ASSERT_EQ(g_seen.keys.size(), 4u);
  EXPECT_EQ(g_seen.keys[1] & 0xFF, 'a');
  EXPECT_EQ(g_seen.keys[2] & 0xFF, 'b');

  // With no wait before the key, the long wait runs its length.
  ASSERT_EQ(run("key w\nkey a\nkey Esc\n"), 0) << stderr_;
  EXPECT_GE(g_seen.waited_ms, 10000u);
}

TEST_F(Headless, WaitLetsClockTimePass) {
  ASSERT_EQ(run("wait 2500\nkey Esc\n"), 0);
  ASSERT_EQ(g_seen.key_ms.size(), 1u);
  EXPECT_GE(g_seen.key_ms[0], 2500u);
  EXPECT_LE(g_seen.key_ms[0], 2500u + 2 * pc::Machine::kIdleVirtualMs);
}

TEST_F(Headless, ScriptUsedUpEndsTheRunWithStatus3) {
  EXPECT_EQ(run("key r\nwait 100\n"), 3);
  EXPECT_TRUE(g_seen.restored);  // through exit, so the handlers ran
  EXPECT_NE(stderr_.find("the script is used up and the program has not ended within 60 s"),
            std::string::npos)
      << stderr_;
  // The end comes 60 s after the script was used up, and the text mode came back first.
  size_t mode3 = trace_.find(" mode 3\n"), exit3 = trace_.find(" exit 3\n");
  ASSERT_NE(exit3, std::string::npos) << trace_;
  EXPECT_LT(mode3, exit3);
  uint64_t ms = std::stoull(trace_.substr(trace_.rfind('\n', exit3 - 1) + 1));
  EXPECT_GE(ms, 60100u);
  EXPECT_LT(ms, 60200u);
}

TEST_F(Headless, FailedSnapsAndSimCommandsAreReportedWithTheirLineAndTheRunGoesOn) {
  ASSERT_EQ(run("# comment\n"
                "sim no-such-word\n"
                "snap missing-folder/x.png\n"
                "key Esc\n",
                nullptr, "[lpt1]\nendpoint = none\n"),
            0);
  std::string script = (dir_ / "scripts/s.txt").string();
  EXPECT_NE(stderr_.find(script + ":2: sim no-such-word: "), std::string::npos) << stderr_;
  EXPECT_NE(stderr_.find(script + ":3: snap: cannot write "), std::string::npos) << stderr_;
  EXPECT_EQ(trace_.find(" snap "), std::string::npos);
  EXPECT_EQ(g_seen.keys.size(), 1u);
}

TEST_F(Headless, AMalformedOrMissingScriptStopsTheFrontEnd) {
  std::string error;
  EXPECT_EQ(run("key Enter\nkey Foo\n", &error), -1);
  EXPECT_EQ(error, (dir_ / "scripts/s.txt").string() + ": line 2: unknown key \"Foo\"");
  pc::Settings s = pc::Settings::parse("[input]\nscript = /nonexistent/script.txt\n");
  pc::Machine m(s);
  EXPECT_EQ(pc::make_frontend("headless", m, s, &error), nullptr);
  EXPECT_EQ(error, "cannot read the script /nonexistent/script.txt: No such file or directory");
  EXPECT_EQ(pc::make_frontend("vnc", m, s, &error), nullptr);
  EXPECT_NE(error.find("unknown front-end \"vnc\" (known: "), std::string::npos);
  bool headless = false;
  for (const pc::FrontendInfo& f : pc::frontends()) headless |= std::string(f.name) == "headless";
  EXPECT_TRUE(headless);
}

TEST_F(Headless, HerculesSnapsAre640By400) {
  // The program sets mode 12h, which a Hercules card refuses; program the card directly.
  std::ofstream(dir_ / "scripts/s.txt") << "snap h.png\n";
  pc::Settings s = pc::Settings::parse(
      "[display]\nfrontend = headless\n[video]\nadapter = "
      "hercules\n[input]\nscript = " +
      (dir_ / "scripts/s.txt").string() + "\n");
  pc::Machine m(s);
  pc::CurrentMachine use(m);
  std::string err;
  m.set_frontend(pc::make_frontend("headless", m, s, &err));
  static const uint8_t crtc[14] = {0x31, 0x28, 0x29, 0x08, 0x68, 0x02, 0x64,
                                   0x65, 0x02, 0x03, 0x02, 0x01, 0x00, 0x00};
  pc::outportb(0x3BF, 3);
  for (int i = 0; i < 14; ++i) pc::outportb(0x3B4, uint8_t(i)), pc::outportb(0x3B5, crtc[i]);
  pc::outportb(0x3B8, 0x0A);
  pc::vram_mono()[0] = 0x80;
  m.idle();
  Png h;
  ASSERT_TRUE(read_png(dir_ / "scripts/h.png", &h));
  EXPECT_EQ(h.width, 640u);
  EXPECT_EQ(h.height, 400u);
  EXPECT_EQ(h.at(0, 0), 0xFFFFFFu);
  EXPECT_EQ(h.at(1, 0), 0u);
}

TEST_F(Headless, AFullTypeAheadBufferHoldsTheScriptBackInsteadOfLosingKeys) {
  std::ofstream(dir_ / "scripts/s.txt") << "type abcdefghijklmnopq\n";
  pc::Settings s = pc::Settings::parse("[display]\nfrontend = headless\n[input]\nscript = " +
                                       (dir_ / "scripts/s.txt").string() + "\n");
  pc::Machine m(s);
  pc::CurrentMachine use(m);
  m.trace().keep_in_memory(true);
  std::string err;
  m.set_frontend(pc::make_frontend("headless", m, s, &err));
  for (int i = 0; i < 20; ++i) m.idle();
  EXPECT_EQ(m.keyboard().pending(), pc::Keyboard::kCapacity);
  EXPECT_EQ(m.trace().kept(), "");  // no overflow beep
  std::string got;
  pc::Regs r;
  while (m.keyboard().pending()) r.ax = 0, pc::int16(r), got += char(r.al());
  EXPECT_EQ(got.size(), 15u);
  m.idle(), m.idle();
  while (m.keyboard().pending()) r.ax = 0, pc::int16(r), got += char(r.al());
  EXPECT_EQ(got, "abcdefghijklmnopq");
}

// run_program: settings from INKPC_CONFIG, the trace file, argv[0] and the exit status.
class RunProgram : public Headless {
 protected:
  int run_with(const std::string& ini) {
    std::ofstream(dir_ / "inkpc.ini") << ini;
    return run_named((dir_ / "inkpc.ini").string());
  }
  int run_named(const std::string& settings_file) {
    setenv("INKPC_CONFIG", settings_file.c_str(), 1);
    char name[] = "tests_pc";
    char* argv[] = {name, nullptr};
    testing::internal::CaptureStderr();
    int status = pc::run_program(1, argv, tiny_program);
    stderr_ = testing::internal::GetCapturedStderr();
    unsetenv("INKPC_CONFIG");
    return status;
  }
};

TEST_F(RunProgram, RunsTheProgramAndReturnsItsStatus) {
  std::ofstream(dir_ / "scripts/s.txt") << "key Esc\n";
  fs::path exe = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(run_with("[display]\nfrontend = headless\n[input]\nscript = scripts/s.txt\n"
                     "[trace]\nfile = trace.txt\n[drive.C]\npath = " +
                     exe.parent_path().string() + "\n"),
            0)
      << stderr_;
  EXPECT_TRUE(g_seen.restored);
  EXPECT_EQ(g_seen.argv0, "C:\\TESTS_PC");
  std::string trace = slurp(dir_ / "trace.txt");
  EXPECT_NE(trace.find(" exit 0\n"), std::string::npos) << trace;

  std::ofstream(dir_ / "scripts/s.txt") << "";
  EXPECT_EQ(run_with("[display]\nfrontend = headless\n[input]\nscript = scripts/s.txt\n"), 3);
  EXPECT_NE(stderr_.find("within 60 s"), std::string::npos);
}

TEST_F(RunProgram, SetupFailuresEndWithStatus2BeforeTheProgramStarts) {
  std::ofstream(dir_ / "scripts/s.txt") << "key Esc\nwiggle\n";
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  const std::string headless = "[display]\nfrontend = headless\n";
  const std::string fifo = (dir_ / "fifo").string();
  struct Case {
    std::string ini;
    std::string message;
  };
  std::vector<Case> cases = {
      {"[display]\nfrontend\n", "inkpc.ini: line 2: expected key = value"},
      {"[video]\nadapter = cga\n", "[video] adapter = cga: expected one of"},
      {"[mouse]\nbuttons = 7\n", "[mouse] buttons = 7: expected one of 2 3"},
      {"[lpt9]\nendpoint = sim\n", "[lpt9]: unknown section"},
      // Found only when the machine is built: a daemon that is not there, a state word the
      // printer does not know.
      {headless + "[lpt2]\nendpoint = sim:" + (dir_ / "no-daemon").string() + "\n",
       "the printer ports cannot be set up as the machine settings say"},
      {headless + "[lpt1]\nendpoint = sim\n[sim]\npaper = sideways\n",
       "the printer ports cannot be set up as the machine settings say"},
      {headless + "[input]\nscript = scripts/s.txt\n", "s.txt: line 2: unknown command \"wiggle\""},
      {headless + "[input]\nscript = /dev/zero\n",
       "cannot read the script /dev/zero: not a regular file"},
      {headless + "[input]\nscript = fifo\n",
       "cannot read the script " + fifo + ": not a regular file"},
      {headless + "[trace]\nfile = no/such/dir/t.txt\n", "cannot create the trace file " +
                                                             (dir_ / "no/such/dir/t.txt").string() +
                                                             ": No such file or directory"},
      {headless + "[trace]\nfile = fifo\n",
       "cannot create the trace file " + fifo + ": a FIFO that nothing reads"},
      // A drive the machine could not have: the program would run without it, or in its place
      // from its own folder.
      {headless + "[drive.C]\npath = no-such-folder\n",
       "tests_pc: [drive.c] path = no-such-folder: no such folder\n"},
      {headless + "[drive.C]\npath = scripts/s.txt\n",
       "tests_pc: [drive.c] path = scripts/s.txt: a file, not a folder\n"},
      {headless + "[drive.D]\npath = scripts/s.txt/sub\n",
       "tests_pc: [drive.d] path = scripts/s.txt/sub: Not a directory\n"},
      {headless + "[drive.C]\npath = " + dir_.string() + "\n[drive.A]\npath = /" +
           std::string(200, 'x') + "\n",
       "tests_pc: [drive.a] path = /" + std::string(76, 'x') + "...: no such folder\n"},
  };
  // Where the device is missing, the trace would make a plain file in its place (as root).
  if (fs::is_character_file("/dev/full"))
    cases.push_back({headless + "[trace]\nfile = /dev/full\n",
                     "cannot write the trace file /dev/full: No space left on device"});
  else
    std::cout << "/dev/full is not a character device here: its row is left out\n";
  for (const Case& c : cases) {
    g_seen = Seen();
    EXPECT_EQ(run_with(c.ini), 2) << c.ini;
    EXPECT_NE(stderr_.find(c.message), std::string::npos) << stderr_;
    EXPECT_FALSE(g_seen.started);
  }
  for (const std::string& file :
       {(dir_ / "missing.ini").string(), std::string("/dev/zero"), fifo, dir_.string()}) {
    EXPECT_EQ(run_named(file), 2) << file;
    EXPECT_NE(stderr_.find("tests_pc: cannot read " + file + ": "), std::string::npos) << stderr_;
  }
}

// A trace that fills its disk during the run says so once and stops; the run goes on.
TEST_F(RunProgram, ATraceWriteThatFailsLaterIsReportedOnce) {
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
  pc::Settings s = pc::Settings::parse("[clock]\nmode = virtual\n");
  std::string kept, err;
  {
    pc::Machine m(s);
    pc::CurrentMachine use(m);
    ASSERT_TRUE(m.trace().open((dir_ / "t.txt").string(), &err)) << err;
    ASSERT_TRUE(m.trace().start("C:\\TINY", &err)) << err;
    struct rlimit small = old;
    small.rlim_cur = 4096;  // bytes a file may hold
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 1000; ++i) m.trace().event("mode 12");
    err = testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &old);
  }
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(err, "inkpc: cannot write the trace file " + (dir_ / "t.txt").string() +
                     ": File too large; the trace stops here\n");
  std::string file = slurp(dir_ / "t.txt");
  const std::string first = "0 start C:\\TINY\n0 mode 12\n";
  EXPECT_EQ(file.substr(0, first.size()), first);
  EXPECT_LE(file.size(), 4096u);
  EXPECT_GT(file.size(), 4000u);
}

}  // namespace
