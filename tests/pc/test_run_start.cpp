// How a program starts: the emulator's command line, where the machine settings come from, the
// user's disk a first run makes, and the folders from the environment that are refused.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "ink_version.h"
#include "pc/dos/dos.h"
#include "pc/lpt/endpoint.h"
#include "pc/lpt/lpt.h"
#include "pc/machine.h"
#include "pc/places.h"
#include "pc/program_file.h"
#include "pc/run.h"
#include "pc/settings.h"
#include "tests/support/scoped_env.h"

namespace {

namespace fs = std::filesystem;

// What `program` saw when it was last started. `run_program` takes a plain function, which cannot
// carry test state, so the record is a global.
struct Seen {
  int calls = 0;
  int argc = 0;
  std::string argv0;
  bool simulated = false;
  std::string c_folder;
};
// Reset in `SetUp` but not between runs, so `calls` adds up over the runs of one test. A count
// that stays put proves that a refused command line never reached the program.
Seen g_seen;

// Stands in for a real program's main. It asks the current machine for its endpoint and its C:
// folder, so it depends on `run_program` having built the machine and made it current. LPT1 may
// have no endpoint, hence the null check.
int program(int argc, char** argv) {
  ++g_seen.calls;
  g_seen.argc = argc;
  g_seen.argv0 = argv[0];
  auto ep = pc::current().lpt().endpoint(1);
  g_seen.simulated = ep && ep->is_simulator();
  g_seen.c_folder = pc::current().dos().drive_folder('C');
  return 0;
}

// Binary mode keeps the CR LF pairs that the disk tests compare. A file that cannot be read gives
// an empty string.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

using testsupport::Env;

// Gives each test a fresh folder and a cleared record, and runs programs through `run`, which
// leaves the captured output in `out_` and `err_`. Both are overwritten by the next run, so they
// must be checked before it.
class RunStart : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ink-start-XXXXXX";
    dir_ = mkdtemp(tmpl);
    g_seen = Seen();
    std::ofstream(dir_ / "esc.txt") << "";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A headless machine with drive C: in `c`, written to `name` in the test's folder.
  fs::path settings(const std::string& name, const std::string& more = "") {
    fs::create_directories(dir_ / name);
    const fs::path file = dir_ / name / "inkpc.ini";
    // Drive C: is the test's folder itself. `more` comes last, so it can open sections of its own
    // or override what stands above.
    std::ofstream(file) << "[display]\nfrontend = headless\n[drive.C]\npath = " << dir_.string()
                        << "\n"
                        << more;
    return file;
  }
  // Returns the exit status: 0 from `program`, 2 when the start is refused. The default `info`
  // describes a program without a printer, for which --sim is an unknown option.
  int run(std::vector<std::string> args, const pc::ProgramInfo& info = {}) {
    // The name goes in before the pointers are taken, since an insert can move the strings and
    // leave the pointers dangling.
    args.insert(args.begin(), "tests_pc");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    // argv ends in a null pointer as main's does; the count passed on leaves it out.
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = pc::run_program(int(args.size()), argv.data(), program, info);
    out_ = testing::internal::GetCapturedStdout();
    err_ = testing::internal::GetCapturedStderr();
    return status;
  }

  fs::path dir_;
  std::string out_, err_;
};

TEST_F(RunStart, TheCommandLineIsTheEmulatorsAndTheProgramSeesOnlyItsName) {
  pc::ProgramInfo panel;
  panel.summary = "a panel";
  panel.printer = true;
  EXPECT_EQ(run({"--frobnicate", "--help"}, panel), 0);  // --help answers whatever else stands
  EXPECT_EQ(
      out_.rfind("Usage: tests_pc [--config FILE] [--sim] [--web [ADDR:]PORT] [--verbose]\n", 0),
      0u)
      << out_;
  for (const char* part : {"tests_pc: a panel.", "--sim ", "--web ", "--verbose ", "INKPC_CONFIG",
                           "$XDG_CONFIG_HOME/inkdesk/inkpc.ini", "$XDG_DATA_HOME/inkdesk/C",
                           "$XDG_STATE_HOME/inkdesk"})
    EXPECT_NE(out_.find(part), std::string::npos) << part;
  EXPECT_EQ(run({"--version"}), 0);
  EXPECT_EQ(out_, std::string("tests_pc ") + INK_VERSION + "\n");
  EXPECT_EQ(run({"--help"}), 0);
  EXPECT_EQ(out_.find("--sim"), std::string::npos) << "a program that has no printer";
  EXPECT_EQ(g_seen.calls, 0);

  // The texts are only the start of each message; `rfind(said, 0) == 0` asks whether the output
  // begins with it. A missing value and an empty one, "--config" and "--config=", get the same
  // answer.
  const struct {
    std::vector<std::string> args;
    std::string said;
  } refused[] = {
      {{"--frobnicate"}, "tests_pc: unknown option \"--frobnicate\" (tests_pc --help lists"},
      {{"--sim"}, "tests_pc: unknown option \"--sim\""},
      {{"--config"}, "tests_pc: --config needs a file"},
      {{"--config="}, "tests_pc: --config needs a file"},
      {{"--web"}, "tests_pc: --web needs [ADDR:]PORT"},
      {{"--web="}, "tests_pc: --web needs [ADDR:]PORT"},
      {{"file.txt"}, "tests_pc: unknown option \"file.txt\""},
      {{"--config", (dir_ / "none.ini").string()},
       "tests_pc: cannot read " + (dir_ / "none.ini").string()},
  };
  for (const auto& r : refused) {
    EXPECT_EQ(run(r.args), 2) << r.said;
    EXPECT_EQ(err_.rfind(r.said, 0), 0u) << err_;
  }
  EXPECT_EQ(g_seen.calls, 0);

  // The file leaves LPT1 empty, so the simulator seen in the second run can only come from --sim,
  // which overrides the file.
  const fs::path file = settings("own", "[lpt1]\nendpoint = none\n");
  EXPECT_EQ(run({"--config", file.string(), "--verbose"}, panel), 0) << err_;
  // Only the name is left in argv: the emulator's own options, and the file given to one of them,
  // are taken out.
  EXPECT_EQ(g_seen.argc, 1);
  EXPECT_FALSE(g_seen.simulated);
  EXPECT_TRUE(pc::verbose());
  EXPECT_EQ(run({"--config=" + file.string(), "--sim"}, panel), 0) << err_;
  EXPECT_TRUE(g_seen.simulated);
  EXPECT_EQ(g_seen.argc, 1);
  // --web chooses the browser page over the settings' front-end (this program has none).
  EXPECT_EQ(run({"--config", file.string(), "--web=127.0.0.1:0"}, panel), 2);
  EXPECT_NE(err_.find("unknown front-end \"web\""), std::string::npos) << err_;
}

TEST_F(RunStart, SettingsComeFromTheFirstOfTheOrder) {
  const fs::path given = settings("given"), named = settings("named");
  const fs::path user_config = dir_ / "config";
  Env config_home("XDG_CONFIG_HOME", user_config.string());
  // Unset so that a variable from the developer's own shell cannot decide the result. The user's
  // config folder does not exist yet, which lets the system file be found first.
  Env no_named("INKPC_CONFIG", std::nullopt);
  std::string file, error;
  // Reports whether the file is laid over the built-in settings. The system's and the user's files
  // are; one named by INKPC_CONFIG or by --config stands alone, so `over` comes back false.
  bool over = true;
  // The system file, when the user has none.
  std::ofstream(dir_ / "system.ini") << "";
  ASSERT_TRUE(pc::settings_file("", (dir_ / "system.ini").string(), &file, &over, &error));
  EXPECT_EQ(file, (dir_ / "system.ini").string());
  EXPECT_TRUE(over);
  // Finding no file is a success with an empty name, since the built-in settings are enough to
  // start with.
  ASSERT_TRUE(pc::settings_file("", (dir_ / "no-system.ini").string(), &file, &over, &error));
  EXPECT_EQ(file, "");
  // The user's own over the system's.
  fs::create_directories(user_config / "inkdesk");
  std::ofstream(user_config / "inkdesk" / "inkpc.ini") << "";
  ASSERT_TRUE(pc::settings_file("", (dir_ / "system.ini").string(), &file, &over, &error));
  EXPECT_EQ(file, (user_config / "inkdesk" / "inkpc.ini").string());
  {
    // Set for this block only: it beats the user's file, and a file given outright beats it in
    // turn. The runs below need it gone again so that the user's file is the one read.
    Env env("INKPC_CONFIG", named.string());
    ASSERT_TRUE(pc::settings_file("", (dir_ / "system.ini").string(), &file, &over, &error));
    EXPECT_EQ(file, named.string());
    EXPECT_FALSE(over);
    ASSERT_TRUE(pc::settings_file(given.string(), "", &file, &over, &error));
    EXPECT_EQ(file, given.string());
    EXPECT_FALSE(over);
  }

  // The user's file changes the built-in settings key by key: the C: of the per-user layout,
  // made on the first run and said once, LPT1 on the USB printer unless the file says otherwise.
  const fs::path data = dir_ / "data";
  Env data_home("XDG_DATA_HOME", data.string());
  Env state_home("XDG_STATE_HOME", (dir_ / "state").string());
  // No drive.C here, so C: falls back to the per-user folder. The relative script name is looked
  // up beside the settings file, where s.txt is written next.
  std::ofstream(user_config / "inkdesk" / "inkpc.ini")
      << "[display]\nfrontend = headless\n[input]\nscript = s.txt\n";
  std::ofstream(user_config / "inkdesk" / "s.txt") << "";
  EXPECT_EQ(run({}), 0) << err_;
  EXPECT_EQ(err_, "tests_pc: made your emulated hard disk C: in " + (data / "inkdesk/C").string() +
                      ", with nothing installed\n");
  EXPECT_EQ(g_seen.c_folder, (data / "inkdesk/C").string());
  EXPECT_EQ(slurp(data / "inkdesk/C/AUTOEXEC.BAT"), "@ECHO OFF\r\nPROMPT $P$G\r\nPATH C:\\DOS\r\n");
  EXPECT_FALSE(g_seen.simulated);
  pc::ProgramInfo panel;
  panel.printer = true;
  // The second run finds the disk already made, so it prints nothing.
  EXPECT_EQ(run({"--sim"}, panel), 0) << err_;
  EXPECT_EQ(err_, "");  // said once
  EXPECT_TRUE(g_seen.simulated);
  EXPECT_FALSE(fs::exists(dir_ / "state"));  // nothing changed on the printer, nothing kept
}

TEST_F(RunStart, FoldersFromTheEnvironmentThatCouldLeadElsewhereAreRefused) {
  Env no_named("INKPC_CONFIG", std::nullopt);
  // A relative folder would depend on where the program was started, ".." could step out of the
  // folder named, and a line break could carry a settings section of its own, as "[drive.D]" does
  // here.
  const struct {
    const char* variable;
    const char* value;
    std::string said;
  } cases[] = {
      {"XDG_CONFIG_HOME", "config", "XDG_CONFIG_HOME=config: not an absolute path"},
      {"XDG_DATA_HOME", "/tmp/../etc", "XDG_DATA_HOME=/tmp/../etc: holds a \".\" or \"..\""},
      {"XDG_DATA_HOME", "/tmp/x\n[drive.D]", "XDG_DATA_HOME=/tmp/x\n[drive.D]: holds a control"},
      {"HOME", "./home", "HOME=./home: not an absolute path"},
  };
  for (const auto& c : cases) {
    // Both are cleared first and `env` set after them, because a case may set one of the two
    // again. With both unset the folders are derived from HOME, which is how the last case comes
    // to be checked.
    Env clean_config("XDG_CONFIG_HOME", std::nullopt);
    Env clean_data("XDG_DATA_HOME", std::nullopt);
    Env env(c.variable, c.value);
    EXPECT_EQ(run({}), 2) << c.said;
    EXPECT_EQ(err_.rfind("tests_pc: " + c.said, 0), 0u) << err_;
  }
  // The simulated printer's state folder, only where the simulated printer is used.
  Env state_home("XDG_STATE_HOME", "state");
  std::ofstream(dir_ / "s.txt") << "";
  const fs::path usb = settings("usb", "[input]\nscript = " + (dir_ / "s.txt").string() + "\n");
  // The same bad XDG_STATE_HOME does no harm here, as no simulated printer is used. With --sim the
  // start is refused before the program runs, so `calls` stays at 1.
  EXPECT_EQ(run({"--config", usb.string()}), 0) << err_;
  pc::ProgramInfo panel;
  panel.printer = true;
  EXPECT_EQ(run({"--config", usb.string(), "--sim"}, panel), 2);
  EXPECT_EQ(err_, "tests_pc: XDG_STATE_HOME=state: not an absolute path\n");
  EXPECT_EQ(g_seen.calls, 1);
}

TEST(UserDisk, AFirstRunCopiesTheModelsFilesAndFoldersOnlyAndLeavesAnExistingDiskAlone) {
  char tmpl[] = "/tmp/ink-disk-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  const fs::path model = dir / "model";
  fs::create_directories(model / "QX2740");
  std::ofstream(model / "CONFIG.SYS") << "DEVICE=C:\\QX2740\\PORTLINK.SYS\r\n";
  std::ofstream(model / "QX2740" / "inkdesk.hlp") << "help";
  // Read-only in the model, so that a copy that kept the permissions would be caught below.
  fs::permissions(model / "QX2740" / "inkdesk.hlp", fs::perms::owner_read);
  // One link to a folder and one to a file, at different depths; neither may be followed or
  // copied.
  fs::create_symlink("/etc", model / "ETC");
  fs::create_symlink("/etc/passwd", model / "QX2740" / "PASSWD");
  bool made = false;
  std::string error;
  // The folders above C do not exist either and must be made along with it.
  const fs::path c = dir / "home" / "inkdesk" / "C";
  ASSERT_TRUE(pc::make_user_disk(c.string(), model.string(), &made, &error)) << error;
  EXPECT_TRUE(made);
  EXPECT_EQ(slurp(c / "CONFIG.SYS"), "DEVICE=C:\\QX2740\\PORTLINK.SYS\r\n");
  EXPECT_EQ(slurp(c / "QX2740" / "inkdesk.hlp"), "help");
  // The user's copy is the user's to change; no link leads out of the disk.
  EXPECT_NE(fs::status(c / "QX2740" / "inkdesk.hlp").permissions() & fs::perms::owner_write,
            fs::perms::none);
  // `symlink_status` looks at the link itself; following it would test the target instead of
  // asking whether a link was copied.
  EXPECT_FALSE(fs::exists(fs::symlink_status(c / "ETC")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(c / "QX2740" / "PASSWD")));
  // C is the one entry beside itself, so making the disk leaves no work folder behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(c.parent_path()), fs::directory_iterator()), 1);
  // The deletion makes a second copy visible: if the model were copied again, CONFIG.SYS would be
  // back. Finding the disk there is a success, with `made` false.
  fs::remove(c / "CONFIG.SYS");
  ASSERT_TRUE(pc::make_user_disk(c.string(), model.string(), &made, &error));
  EXPECT_FALSE(made);
  EXPECT_FALSE(fs::exists(c / "CONFIG.SYS"));
  fs::remove_all(dir);
}

// Folders come back in upper case with one closing backslash. A later PATH replaces the earlier
// one, and %PATH% stands for the value so far, so "C:\QX2740;%PATH%" after "PATH C:\DOS" gives
// QX2740 and then DOS. A lone ";" empties the path, and empty or blank entries are dropped. "SET
// PATH = " does not count, because the space before the sign belongs to the variable's name.
TEST(ProgramFile, TheSearchPathIsTheOneAutoexecSets) {
  const struct {
    std::string text;
    std::vector<std::string> folders;
  } cases[] = {
      {"@ECHO OFF\r\nPATH C:\\DOS;C:\\QX2740\r\n", {"C:\\DOS\\", "C:\\QX2740\\"}},
      {"PATH C:\\DOS\r\nSET PATH=C:\\QX2740;%PATH%\r\n", {"C:\\QX2740\\", "C:\\DOS\\"}},
      {"path=c:\\dos\\;d:\\tools\r\n@set path=%path%;c:\\qx\r\n",
       {"C:\\DOS\\", "D:\\TOOLS\\", "C:\\QX\\"}},
      {"PATH C:\\DOS\r\nPATH ;\r\n", {}},
      {"REM PATH C:\\NOT\r\nPATHS C:\\NOT\r\nSET PATHX=C:\\NOT\r\nSET PATH = C:\\NOT\r\n", {}},
      {"PATH C:\\A;;  ;C:\\B\n", {"C:\\A\\", "C:\\B\\"}},
  };
  for (const auto& c : cases) EXPECT_EQ(pc::batch_search_path(c.text), c.folders) << c.text;
}

}  // namespace
