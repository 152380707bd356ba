// Every step of a start-up file edit failing: each gives its own result, and the start-up file is
// always whole, old or new, under its own name.
#include <sys/stat.h>

#include <functional>
#include <string>

#include "tests/installer/startup_fixture.h"

namespace startuptest {
namespace {

const std::string kAutoexec = crlf("PATH C:\\DOS\nPROMPT $P$G\n");
const std::string kAutoexecNew = crlf("PATH C:\\DOS\nSET PATH=C:\\QX2740;%PATH%\nPROMPT $P$G\n");
const std::string kPlain = crlf("FILES=20\n");
const std::string kMenu = crlf("FILES=20\n[MENU]\nMENUITEM=A\n[A]\n[COMMON]\nBUFFERS=10\n");
const std::string kMenuNoCommon = crlf("[MENU]\nMENUITEM=A\n[A]\nBUFFERS=10\n");

struct Step {
  const char* what;
  bool config;
  const std::string* before;
  uint8_t ah;
  int skip;  // calls of that function that succeed first
  int result;
};

// The DOS calls, in order: 3Dh open the file, 3Ch make the temporary file, 3Fh reads, 3Eh close
// the file, 40h a write a line, 68h commit, 3Eh close, 43h/41h/56h the renames.
const Step kSteps[] = {
    {"AUTOEXEC.BAT cannot be opened", false, &kAutoexec, 0x3D, 0, 7},
    {"AUTOEXEC.TTT cannot be made", false, &kAutoexec, 0x3C, 0, 2},
    {"copying the first line", false, &kAutoexec, 0x40, 0, 3},
    {"writing the PATH line", false, &kAutoexec, 0x40, 1, 4},
    {"copying the line after it", false, &kAutoexec, 0x40, 2, 3},
    {"reading AUTOEXEC.BAT", false, &kAutoexec, 0x3F, 0, 7},
    {"closing AUTOEXEC.BAT", false, &kAutoexec, 0x3E, 0, 7},
    {"committing AUTOEXEC.TTT", false, &kAutoexec, 0x68, 0, 7},
    {"closing AUTOEXEC.TTT", false, &kAutoexec, 0x3E, 1, 7},
    {"AUTOEXEC.BAT to AUTOEXEC.BAK", false, &kAutoexec, 0x56, 0, 5},
    {"AUTOEXEC.TTT to AUTOEXEC.BAT: the old file goes back", false, &kAutoexec, 0x56, 1, 6},

    {"CONFIG.SYS cannot be opened", true, &kPlain, 0x3D, 0, 9},
    {"CONFIG.TTT cannot be made", true, &kPlain, 0x3C, 0, 1},
    {"copying a line, no menu", true, &kPlain, 0x40, 0, 2},
    {"the driver line at the end", true, &kPlain, 0x40, 1, 3},
    {"reading CONFIG.SYS", true, &kPlain, 0x3F, 0, 9},
    {"closing CONFIG.SYS", true, &kPlain, 0x3E, 0, 9},
    {"committing CONFIG.TTT", true, &kPlain, 0x68, 0, 10},
    {"CONFIG.SYS to CONFIG.BAK", true, &kPlain, 0x56, 0, 12},
    {"CONFIG.TTT to CONFIG.SYS: the old file goes back", true, &kPlain, 0x56, 1, 13},
    {"copying a line of the first pass", true, &kMenu, 0x40, 0, 2},
    {"closing CONFIG.TTT for the second pass", true, &kMenu, 0x3E, 1, 3},
    {"making CONFIG.TTT again", true, &kMenu, 0x3C, 1, 2},
    {"copying a line before [COMMON]", true, &kMenu, 0x40, 1, 7},
    {"copying the [COMMON] line", true, &kMenu, 0x40, 5, 5},
    {"the driver line after [COMMON]", true, &kMenu, 0x40, 6, 6},
    {"copying a line after [COMMON]", true, &kMenu, 0x40, 7, 8},
    {"the new [COMMON] at the end", true, &kMenuNoCommon, 0x40, 4, 3},
};

using StartupFailures = StartupTest;

TEST_F(StartupFailures, EachStepHasItsResultAndKeepsTheFile) {
  for (const Step& k : kSteps) {
    const char* name = k.config ? "CONFIG.SYS" : "AUTOEXEC.BAT";
    put(name, *k.before);
    dos().fail_call_for_tests(k.ah, k.skip);
    EXPECT_EQ(k.config ? config() : autoexec(), k.result) << k.what;
    dos().fail_call_for_tests(0, -1);
    EXPECT_EQ(file(name), *k.before) << k.what;
    EXPECT_EQ(file(k.config ? "CONFIG.TTT" : "AUTOEXEC.TTT"), "<missing>") << k.what;
  }
}

TEST_F(StartupFailures, AFileTooBigToEditIsLeftAlone) {
  const std::string big = crlf("PATH C:\\DOS\n") + std::string(4 << 20, 'x');
  for (bool config : {false, true}) {
    const char* name = config ? "CONFIG.SYS" : "AUTOEXEC.BAT";
    put(name, big);
    EXPECT_EQ(config ? this->config() : autoexec(), config ? 9 : 7) << name;
    EXPECT_EQ(file(name), big) << name;
    EXPECT_EQ(file(config ? "CONFIG.TTT" : "AUTOEXEC.TTT"), "<missing>") << name;
    EXPECT_EQ(file(config ? "CONFIG.BAK" : "AUTOEXEC.BAK"), "<missing>") << name;
  }
}

TEST_F(StartupFailures, AStartupNameThatIsNoPlainFileIsLeftAlone) {
  const fs::path outside = tmp_.path() / "outside.txt";
  dostest::write_file(outside, "PATH C:\\DOS\r\n");
  const std::function<void(const fs::path&)> kinds[] = {
      [&](const fs::path& p) { fs::create_symlink(outside, p); },  // leads out of the drive
      [](const fs::path& p) { fs::create_directory(p); },
      [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },  // would never end
  };
  for (const auto& make : kinds)
    for (bool config : {false, true}) {
      const char* name = config ? "CONFIG.SYS" : "AUTOEXEC.BAT";
      fs::remove_all(c() / name);
      make(c() / name);
      const fs::file_type kind = fs::symlink_status(c() / name).type();
      EXPECT_EQ(config ? this->config() : autoexec(), config ? 9 : 7) << name;
      EXPECT_EQ(fs::symlink_status(c() / name).type(), kind) << name;
      EXPECT_EQ(file(config ? "CONFIG.TTT" : "AUTOEXEC.TTT"), "<missing>") << name;
      EXPECT_EQ(file(config ? "CONFIG.BAK" : "AUTOEXEC.BAK"), "<missing>") << name;
      fs::remove_all(c() / name);
    }
  EXPECT_EQ(dostest::read_file(outside), "PATH C:\\DOS\r\n");
}

// What a rewrite left: the start-up file, whole, old or new; never none.
void expect_whole(const std::string& now, const std::string& old_text, const std::string& new_text,
                  int result, const std::string& what) {
  if (result == 0) {
    EXPECT_EQ(now, new_text) << what;
  } else {
    EXPECT_EQ(now, old_text) << what;
  }
}

TEST_F(StartupFailures, AnyCallFailingAnywhere) {
  const uint8_t kCalls[] = {0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x43, 0x56, 0x68};
  struct File {
    bool config;
    const std::string* before;
    std::string after;
  };
  const File files[] = {
      {false, &kAutoexec, kAutoexecNew},
      {true, &kMenu,
       crlf("FILES=20\n[MENU]\nMENUITEM=A\n[A]\n[COMMON]\nDEVICE=C:\\QX2740\\PORTLINK.SYS\n"
            "BUFFERS=10\n")},
  };
  for (const File& f : files)
    for (uint8_t ah : kCalls)
      for (int skip = 0; skip < 12; ++skip) {
        const char* name = f.config ? "CONFIG.SYS" : "AUTOEXEC.BAT";
        put(name, *f.before);
        put(f.config ? "CONFIG.BAK" : "AUTOEXEC.BAK", "stale");
        dos().fail_call_for_tests(ah, skip);
        int result = f.config ? config() : autoexec();
        dos().fail_call_for_tests(0, -1);
        expect_whole(
            file(name), *f.before, f.after, result,
            std::string(name) + " call " + std::to_string(ah) + " skip " + std::to_string(skip));
      }
}

TEST_F(StartupFailures, ADiskThatFillsAtAnyByte) {
  const std::string config_after = crlf("FILES=20\nDEVICE=C:\\QX2740\\PORTLINK.SYS\n");
  for (long long n = 0; n <= long(kAutoexecNew.size()) + 8; ++n) {
    put("AUTOEXEC.BAT", kAutoexec);
    put("CONFIG.SYS", kPlain);
    dos().set_quota('C', n);
    int a = autoexec();
    dos().set_quota('C', n);
    int c = config();
    dos().set_quota('C', -1);
    EXPECT_EQ(a == 0, n >= long(kAutoexecNew.size())) << n;
    expect_whole(file("AUTOEXEC.BAT"), kAutoexec, kAutoexecNew, a,
                 "AUTOEXEC.BAT " + std::to_string(n));
    expect_whole(file("CONFIG.SYS"), kPlain, config_after, c, "CONFIG.SYS " + std::to_string(n));
    EXPECT_EQ(file("AUTOEXEC.TTT"), "<missing>") << n;
    EXPECT_EQ(file("CONFIG.TTT"), "<missing>") << n;
  }
}

}  // namespace
}  // namespace startuptest
