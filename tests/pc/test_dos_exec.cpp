// Running a child program (4B00h, 4Dh, spawn): the DOS name to host executable mapping, the
// command tail as plain arguments, handle 1 redirected into a file, the child's drives.
#include <sys/stat.h>

#include <string>

#include "pc/dos/crt.h"
#include "tests/pc/test_dos_fixture.h"

namespace dostest {
namespace {

namespace crt = pc::crt;

class Exec : public DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    copy_tool("/bin/echo", c() / "ECHO");
    copy_tool("/bin/false", c() / "false");  // the host name's case does not matter
    // A child that shows the settings file it was given.
    write_file(c() / "SHOWCFG", "#!/bin/sh\ncat \"$INKPC_CONFIG\"\n");
    fs::permissions(c() / "SHOWCFG", fs::perms::owner_all);
  }
  static void copy_tool(const fs::path& from, const fs::path& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::permissions(to, fs::perms::owner_all);
  }
  // Runs `program` with handle 1 redirected into C:\OUT.TXT, as the installer does; the output.
  std::string run_redirected(const char* program, const char* const argv[], int* status) {
    int file = crt::open("C:\\OUT.TXT", crt::kOReadWrite | crt::kOCreate | crt::kOTrunc);
    EXPECT_GE(file, 5);
    int saved = crt::dup(1);
    EXPECT_EQ(crt::dup2(file, 1), 0);
    crt::close(file);
    *status = crt::spawnv(program, argv);
    EXPECT_EQ(crt::dup2(saved, 1), 0);
    crt::close(saved);
    EXPECT_EQ(dos().host_fd(1), 1);  // standard output is the host's again
    return read_file(c() / "OUT.TXT");
  }
};

TEST_F(Exec, TailIsPlainArgumentsAndOutputLandsInTheFile) {
  // Words no shell ever sees: they come out as they went in.
  const char* argv[] = {"ECHO", "-o", "A:\\inkdesk.zip", "C:\\QX2740\\", "$(id);|&", nullptr};
  int status = -1;
  EXPECT_EQ(run_redirected("C:\\echo.com", argv, &status),
            "-o A:\\inkdesk.zip C:\\QX2740\\ $(id);|&\n");
  EXPECT_EQ(status, 0);
}

TEST_F(Exec, ExitStatusComesBackOnce) {
  EXPECT_EQ(crt::spawnl("C:\\FALSE.COM", "FALSE", nullptr), 1);
  // A child that is killed has no exit status of its own, and never reads as a success.
  write_file(c() / "KILLED", "#!/bin/sh\nkill -9 $$\n");
  fs::permissions(c() / "KILLED", fs::perms::owner_all);
  EXPECT_GE(crt::spawnl("C:\\KILLED.COM", "KILLED", nullptr), 256);
  pc::Regs r;
  r.ax = 0x4D00;
  pc::int21(r);
  EXPECT_EQ(r.ax, 0);  // read already by spawn
}

TEST_F(Exec, Refusals) {
  write_file(c() / "DATA", "not a program");
  fs::create_directories(c() / "SUB");
  fs::create_symlink("/bin/echo", c() / "LINK");
  struct Case {
    const char* name;
    uint8_t tail_len;
    uint8_t al;
    uint16_t error;
  };
  const Case cases[] = {
      {"C:\\NONE.COM", 0, 0, 2},      {"C:\\ECHO.BAT", 0, 0, 0x0B},  // only programs
      {"C:\\ECHO", 0, 0, 0x0B},       {"C:\\DATA.COM", 0, 0, 2},     // not executable
      {"C:\\SUB.EXE", 0, 0, 2},                                      // a directory
      {"C:\\LINK.COM", 0, 0, 5},  // a link to a host program outside the drive
      {"C:\\..\\ECHO.COM", 0, 0, 3},  {"Q:\\ECHO.COM", 0, 0, 3},
      {"C:\\ECHO.COM", 127, 0, 0x0B},  // longer than a command line
      {"C:\\ECHO.COM", 0, 1, 1},       // load without running
  };
  for (const Case& k : cases) {
    uint8_t tail[130] = {k.tail_len};
    pc::ExecBlock eb;
    eb.tail = tail;
    pc::Regs r;
    r.ax = uint16_t(0x4B00 | k.al);
    pc::int21(r, const_cast<char*>(k.name), &eb);
    EXPECT_TRUE(r.cf) << k.name;
    EXPECT_EQ(r.ax, k.error) << k.name;
  }
  std::string tail(127, 'x');
  EXPECT_EQ(crt::spawnl("C:\\ECHO.COM", "ECHO", tail.c_str(), nullptr), -1);
}

TEST_F(Exec, AFolderNameCannotWriteSettingsOfItsOwn) {
  // A folder name that would add a line to the child's settings: the child is not started.
  fs::path odd = tmp_.path() / "odd\n[drive.C]\npath = ";
  fs::create_directories(odd);
  dos().add_drive('D', odd.string());
  ASSERT_TRUE(dos().has_drive('D'));
  pc::ExecBlock eb;
  pc::Regs r;
  r.ax = 0x4B00;
  pc::int21(r, const_cast<char*>("C:\\ECHO.COM"), &eb);
  EXPECT_TRUE(r.cf);
  EXPECT_EQ(r.ax, 0x1F);
}

// A program file that is no host program is a stand-in: the installed program its name maps to
// runs in its place ([programs]), and the child is given the same mapping.
TEST_F(Exec, AStandInStartsTheInstalledProgramItNames) {
  write_file(c() / "GREET", "This file stands for the installed program greet.\r\n");
  write_file(c() / "OTHER", "a stand-in for no program\r\n");
  pc::Machine m(pc::Settings::parse("[clock]\nmode = virtual\n[drive.C]\npath = " + c().string() +
                                    "\n[programs]\ngreet = /bin/echo\n"));
  pc::CurrentMachine use(m);
  m.runtime().set_stderr_echo(false);
  const char* argv[] = {"GREET", "hello", nullptr};
  int status = -1;
  EXPECT_EQ(run_redirected("C:\\GREET.EXE", argv, &status), "hello\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(crt::spawnl("C:\\OTHER.COM", "OTHER", nullptr), -1);
  const char* show[] = {"SHOWCFG", nullptr};
  EXPECT_NE(
      run_redirected("C:\\SHOWCFG.COM", show, &status).find("[programs]\ngreet = /bin/echo\n"),
      std::string::npos);
}

TEST_F(Exec, ChildSeesTheSameDrives) {
  dos().set_quota('C', 12345);
  const char* argv[] = {"SHOWCFG", nullptr};
  int status = -1;
  std::string cfg = run_redirected("C:\\SHOWCFG.COM", argv, &status);
  EXPECT_EQ(status, 0);
  pc::Machine child(pc::Settings::parse(cfg));
  EXPECT_EQ(child.dos().drive_folder('C'), dos().drive_folder('C'));
  EXPECT_EQ(child.dos().drive_folder('A'), dos().drive_folder('A'));
  EXPECT_TRUE(child.dos().removable('A'));
  EXPECT_FALSE(child.dos().removable('C'));
  pc::Dos::DiskFree f;
  ASSERT_TRUE(child.dos().disk_free('C', &f));
  EXPECT_LE(f.free_bytes, 12345u);  // the drive fills up where the parent's would
}

}  // namespace
}  // namespace dostest
