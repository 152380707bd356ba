// AUTOEXEC.BAT and CONFIG.SYS as the installer leaves them, from start-up files in the shapes real
// ones have: the new file, its backup with the old contents, and no temporary file.
#include <string>

#include "tests/installer/startup_fixture.h"

namespace startuptest {
namespace {

const std::string kPath = "SET PATH=C:\\QX2740;%PATH%\n";
const std::string kDriver = "DEVICE=C:\\QX2740\\PORTLINK.SYS\n";

struct Fixture {
  const char* name;
  bool config;  // CONFIG.SYS, else AUTOEXEC.BAT
  std::string before, after;
  bool text = true;  // "\n" stands for CR LF in both
};

// A literal with its NUL bytes.
template <size_t N>
std::string bytes(const char (&s)[N]) {
  return std::string(s, N - 1);
}

std::string many_lines(int n, int special, const std::string& line) {
  std::string s;
  for (int i = 0; i < n; ++i) s += i == special ? line : "ECHO line " + std::to_string(i) + "\n";
  return s;
}

const std::string kLong = "PATH C:\\" + std::string(600, 'L') + "\n";
const std::string kLongRem =
    "REM " + std::string(300, 'r') + " DEVICE=C:\\X\\PORTLINK.SYS " + std::string(300, 'r') + "\n";

const Fixture kFixtures[] = {
    {"AUTOEXEC.BAT: the line below the PATH line", false,
     "@ECHO OFF\nPROMPT $P$G\nPATH C:\\DOS\nLH C:\\DOS\\MOUSE.COM\n",
     "@ECHO OFF\nPROMPT $P$G\nPATH C:\\DOS\n" + kPath + "LH C:\\DOS\\MOUSE.COM\n"},
    {"AUTOEXEC.BAT: below the extension lines that follow it", false,
     "PATH=C:\\DOS;C:\\WINDOWS\nSET PATH=C:\\UTIL;%PATH%\nset path=%path%;c:\\bin\nWIN\n",
     "PATH=C:\\DOS;C:\\WINDOWS\nSET PATH=C:\\UTIL;%PATH%\nset path=%path%;c:\\bin\n" + kPath +
         "WIN\n"},
    {"AUTOEXEC.BAT: blanks, tabs and lower case", false, " \tpath c:\\dos\nver\n",
     " \tpath c:\\dos\n" + kPath + "ver\n"},
    {"AUTOEXEC.BAT: every base PATH line, also one right below another", false,
     "PATH C:\\DOS\nSET PATH=C:\\WIN\nECHO\nPATH C:\\NEW\n",
     "PATH C:\\DOS\n" + kPath + "SET PATH=C:\\WIN\n" + kPath + "ECHO\nPATH C:\\NEW\n" + kPath},
    {"AUTOEXEC.BAT: a second installation keeps one line", false,
     "PATH C:\\DOS\nSET PATH=c:\\qx2740;%path%\nPROMPT $P$G\n",
     "PATH C:\\DOS\n" + kPath + "PROMPT $P$G\n"},
    {"AUTOEXEC.BAT: the line elsewhere moves below the PATH line", false,
     "SET PATH=C:\\QX2740;%PATH%\nPATH C:\\DOS\nREM done\n",
     "PATH C:\\DOS\n" + kPath + "REM done\n"},
    {"AUTOEXEC.BAT: REM PATH is no PATH line; with none the line goes at the end", false,
     "@ECHO OFF\nREM PATH C:\\OLD\nSET PATH=C:\\UTIL;%PATH%\nPROMPT $P$G\n",
     "@ECHO OFF\nREM PATH C:\\OLD\nSET PATH=C:\\UTIL;%PATH%\nPROMPT $P$G\n" + kPath},
    {"AUTOEXEC.BAT: no line end after the last line", false, "@ECHO OFF\nPATH C:\\DOS",
     "@ECHO OFF\nPATH C:\\DOS\n" + kPath},
    {"AUTOEXEC.BAT: empty", false, "", kPath},
    {"AUTOEXEC.BAT: a long PATH line stays whole", false, kLong + "ECHO\n",
     kLong + kPath + "ECHO\n"},
    {"AUTOEXEC.BAT: binary bytes pass", false, "@ECHO OFF\n\x01\x7f\xff\xfe\x1b[0m\nPATH C:\\DOS\n",
     "@ECHO OFF\n\x01\x7f\xff\xfe\x1b[0m\nPATH C:\\DOS\n" + kPath},
    {"AUTOEXEC.BAT: NUL and lone CR pass", false, bytes("A\0B\r\nC\rD\r\nPATH C:\\DOS\r\n"),
     bytes("A\0B\r\nC\rD\r\nPATH C:\\DOS\r\n") + crlf(kPath), false},
    {"AUTOEXEC.BAT: the line before a Ctrl-Z, what follows it kept", false,
     "PROMPT $P$G\r\n\x1aold editor junk\r\nPATH C:\\JUNK\r\n",
     "PROMPT $P$G\r\n" + crlf(kPath) + "\x1aold editor junk\r\nPATH C:\\JUNK\r\n", false},
    {"AUTOEXEC.BAT: lines ending in LF alone come out as DOS text", false, "PATH C:\\DOS\nECHO\n",
     "PATH C:\\DOS\r\n" + crlf(kPath) + "ECHO\r\n", false},
    {"AUTOEXEC.BAT: thousands of lines", false, many_lines(5000, 2500, "PATH C:\\DOS\n"),
     many_lines(2500, -1, "") + "PATH C:\\DOS\n" + kPath +
         many_lines(5000, -1, "").substr(many_lines(2501, -1, "").size())},

    {"CONFIG.SYS: old DEVICEHIGH line out, the line at the end", true,
     "FILES=30\nBUFFERS=20\nDEVICE=C:\\DOS\\HIMEM.SYS\nDEVICEHIGH=C:\\OLD\\PORTLINK.SYS\n"
     "DOS=HIGH,UMB\n",
     "FILES=30\nBUFFERS=20\nDEVICE=C:\\DOS\\HIMEM.SYS\nDOS=HIGH,UMB\n" + kDriver},
    {"CONFIG.SYS: every old line, in any case, and the REM line stays", true,
     "REM DEVICE=C:\\X\\PORTLINK.SYS\n  device = c:\\a\\portlink.sys /q\nDEVICE=C:\\QX2740\\"
     "PORTLINK.SYS\nFILES=30\n",
     "REM DEVICE=C:\\X\\PORTLINK.SYS\nFILES=30\n" + kDriver},
    {"CONFIG.SYS: [MENU] and [COMMON]: at the top of the common section", true,
     "[MENU]\nMENUITEM=NORMAL, Normal\nMENUITEM=CLEAN, Clean boot\nMENUDEFAULT=NORMAL,5\n\n"
     "[NORMAL]\nDEVICE=C:\\DOS\\EMM386.EXE NOEMS\ndevicehigh = c:\\qx2740\\portlink.sys\n\n"
     "[CLEAN]\n\n[COMMON]\nFILES=30\nDEVICE=C:\\OLD\\PORTLINK.SYS\nBUFFERS=20\n",
     "[MENU]\nMENUITEM=NORMAL, Normal\nMENUITEM=CLEAN, Clean boot\nMENUDEFAULT=NORMAL,5\n\n"
     "[NORMAL]\nDEVICE=C:\\DOS\\EMM386.EXE NOEMS\n\n[CLEAN]\n\n[COMMON]\n" +
         kDriver + "FILES=30\nBUFFERS=20\n"},
    {"CONFIG.SYS: a menu without [COMMON] gets one at the end", true,
     "FILES=20\n[menu]\nmenuitem=a\n[a]\nDEVICE=C:\\OLD\\PORTLINK.SYS\nBUFFERS=10\n",
     "FILES=20\n[menu]\nmenuitem=a\n[a]\nBUFFERS=10\n[COMMON]\n" + kDriver},
    {"CONFIG.SYS: [COMMON] with words after it is not the common section", true,
     "[MENU]\nMENUITEM=A\n[A]\nFILES=20\n[COMMON] ; for all\nBUFFERS=10\n",
     "[MENU]\nMENUITEM=A\n[A]\nFILES=20\n[COMMON] ; for all\nBUFFERS=10\n[COMMON]\n" + kDriver},
    {"CONFIG.SYS: REM [MENU] is no menu", true, "REM [MENU]\nFILES=20\n",
     "REM [MENU]\nFILES=20\n" + kDriver},
    {"CONFIG.SYS: no line end after the last line", true, "FILES=20\nBUFFERS=10",
     "FILES=20\nBUFFERS=10\n" + kDriver},
    {"CONFIG.SYS: nor after a last [COMMON]", true, "[MENU]\nMENUITEM=A\n[A]\n[COMMON]",
     "[MENU]\nMENUITEM=A\n[A]\n[COMMON]\n" + kDriver},
    {"CONFIG.SYS: a long REM line naming the driver stays whole", true, kLongRem + "FILES=20\n",
     kLongRem + "FILES=20\n" + kDriver},
    {"CONFIG.SYS: binary bytes and a Ctrl-Z", true,
     bytes("FILES=20\r\n\0\x80\xff\r\n\x1a\x1a tail"),
     bytes("FILES=20\r\n\0\x80\xff\r\n") + crlf(kDriver) + "\x1a\x1a tail", false},
    {"CONFIG.SYS: thousands of lines", true,
     many_lines(4000, 1000, "DEVICEHIGH=C:\\OLD\\PORTLINK.SYS\n"),
     many_lines(1000, -1, "") + many_lines(4000, -1, "").substr(many_lines(1001, -1, "").size()) +
         kDriver},
};

using StartupFiles = StartupTest;

TEST_F(StartupFiles, Fixtures) {
  for (const Fixture& k : kFixtures) {
    const char* name = k.config ? "CONFIG.SYS" : "AUTOEXEC.BAT";
    const char* backup = k.config ? "CONFIG.BAK" : "AUTOEXEC.BAK";
    std::string before = k.text ? crlf(k.before) : k.before;
    std::string after = k.text ? crlf(k.after) : k.after;
    put(name, before);
    fs::remove(c() / backup);
    EXPECT_EQ(k.config ? config() : autoexec(), 0) << k.name;
    EXPECT_EQ(file(name), after) << k.name;
    EXPECT_EQ(file(backup), before) << k.name;
    EXPECT_EQ(file(k.config ? "CONFIG.TTT" : "AUTOEXEC.TTT"), "<missing>") << k.name;
    // Run again, the edit changes nothing more.
    EXPECT_EQ(k.config ? config() : autoexec(), 0) << k.name;
    EXPECT_EQ(file(name), after) << k.name << " (again)";
  }
}

TEST_F(StartupFiles, MissingFiles) {
  // No AUTOEXEC.BAT: nothing is made. No CONFIG.SYS: one that loads the driver, and an old
  // backup stays as it was.
  put("CONFIG.BAK", "an older one");
  EXPECT_EQ(autoexec(), 0);
  EXPECT_EQ(config(), 0);
  EXPECT_EQ(file("AUTOEXEC.BAT"), "<missing>");
  EXPECT_EQ(file("AUTOEXEC.TTT"), "<missing>");
  EXPECT_EQ(file("CONFIG.SYS"), crlf(kDriver));
  EXPECT_EQ(file("CONFIG.BAK"), "an older one");
  // The directory may be given without its backslash.
  put("AUTOEXEC.BAT", "PATH C:\\DOS\r\n");
  EXPECT_EQ(inst::add_autoexec("C:\\QX2740", "C:"), 0);
  EXPECT_EQ(file("AUTOEXEC.BAT"), crlf("PATH C:\\DOS\n" + kPath));
}

}  // namespace
}  // namespace startuptest
