// pkunzjr's unpacking: a whole archive lands in its target; a hostile one is refused with
// nothing written anywhere; damaged data, files that exist, a full drive and bad targets are
// errors that leave the target as it was (or, with -k, skip only the entry that failed).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "tests/installer/zip_fixture.h"
#include "tests/pc/test_dos_fixture.h"
#include "tools/pkunzjr/unzip.h"
#include "tools/version.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using dostest::read_file;
using dostest::write_file;
using ziptest::Item;

class Pkunzjr : public dostest::DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    fs::create_directories(c() / "QX2740");
  }
  // Makes A:\T.ZIP of items.
  void archive(const std::vector<Item>& items) {
    ASSERT_TRUE(ziptest::make_zip(a() / "T.ZIP", items));
  }
  // Unpacks A:\T.ZIP into C:\QX2740.
  pkunzjr::Status unpack(bool overwrite = true, bool keep_going = false) {
    std::string why;
    zip_t* za = pkunzjr::open_archive((a() / "T.ZIP").string(), &why);
    EXPECT_NE(za, nullptr) << why;
    if (!za) return pkunzjr::kUsage;
    progress_.clear();
    errors_.clear();
    pkunzjr::Messages m{[this](const std::string& s) { progress_ += s + "\n"; },
                        [this](const std::string& s) { errors_ += s + "\n"; }};
    pkunzjr::Options o;
    o.overwrite = overwrite;
    o.keep_going = keep_going;
    pkunzjr::Status st = pkunzjr::unpack(za, dos(), "C:\\QX2740", o, m);
    zip_discard(za);
    return st;
  }
  pkunzjr::Status unpack(const std::vector<Item>& items, bool overwrite = true,
                         bool keep_going = false) {
    archive(items);
    return unpack(overwrite, keep_going);
  }
  fs::path target() const { return c() / "QX2740"; }
  std::string progress_, errors_;
};

TEST_F(Pkunzjr, UnpacksEveryKindOfEntry) {
  write_file(target() / "readme.txt", "old");  // replaced in place, in its own case
  std::string big(100000, 'x'), text;
  for (int i = 0; i < 50; ++i) text += "new line\r\n";
  ASSERT_EQ(unpack({{"README.TXT", text},
                    {"inkdesk", "#!/bin/sh\n" + big, 0100755},
                    {"SUB/", ""},
                    {"SUB/DEEP/BIG.DAT", big},
                    {"PORTLINK.SYS", "driver", 0100644, true},
                    {"\xb0\xa1.TXT", text}}),
            pkunzjr::kDone)
      << errors_;
  EXPECT_EQ(read_file(target() / "readme.txt"), text);
  EXPECT_EQ(ziptest::tree(target()).count("README.TXT"), 0u);  // no second file in another case
  EXPECT_EQ(read_file(target() / "SUB" / "DEEP" / "BIG.DAT"), big);
  EXPECT_EQ(read_file(target() / "PORTLINK.SYS"), "driver");
  EXPECT_EQ(read_file(target() / "\xb0\xa1.TXT"), text);
  EXPECT_NE(fs::status(target() / "INKDESK").permissions() & fs::perms::owner_exec,
            fs::perms::none);
  EXPECT_EQ(fs::status(target() / "PORTLINK.SYS").permissions() & fs::perms::owner_exec,
            fs::perms::none);
  EXPECT_EQ(progress_,
            "  Inflating: C:\\QX2740\\README.TXT\n"
            "  Inflating: C:\\QX2740\\INKDESK\n"
            "  Inflating: C:\\QX2740\\SUB\\DEEP\\BIG.DAT\n"
            "  Extracting: C:\\QX2740\\PORTLINK.SYS\n"
            "  Inflating: C:\\QX2740\\\xb0\xa1.TXT\n"
            "5 files unpacked into C:\\QX2740\n");
  EXPECT_EQ(errors_, "");
}

TEST_F(Pkunzjr, ExistingFilesAreKeptWithoutOAndNothingElseIsUnpackedWithoutK) {
  for (bool keep_going : {false, true}) {
    fs::remove_all(target());
    write_file(target() / "KEEP.TXT", "mine");
    EXPECT_EQ(unpack({{"NEW.TXT", "n"}, {"KEEP.TXT", "theirs"}, {"SUB/LAST.TXT", "l"}}, false,
                     keep_going),
              pkunzjr::kEntryFailed);
    std::map<std::string, std::string> left = {{"KEEP.TXT", "f mine"}};
    if (keep_going) left.insert({{"NEW.TXT", "f n"}, {"SUB", "d"}, {"SUB/LAST.TXT", "f l"}});
    EXPECT_EQ(ziptest::contents(target()), left) << keep_going;
    EXPECT_NE(errors_.find("C:\\QX2740\\KEEP.TXT: is there already"), std::string::npos);
  }
}

TEST_F(Pkunzjr, HostileArchivesAreRefusedWhole) {
  fs::path outside = tmp_.path() / "outside";
  fs::create_directories(outside);
  struct Case {
    Item hostile;
    const char* link_in_target;  // a link the target holds already, to the outside folder
  };
  const Case cases[] = {
      {{"../EVIL.TXT", "x"}, nullptr},
      {{"..\\EVIL.TXT", "x"}, nullptr},
      {{"SUB/../../EVIL.TXT", "x"}, nullptr},
      {{"SUB\\..\\..\\..\\EVIL.TXT", "x"}, nullptr},
      {{"/tmp/EVIL.TXT", "x"}, nullptr},
      {{"\\EVIL.TXT", "x"}, nullptr},
      {{"C:EVIL.TXT", "x"}, nullptr},
      {{"C:\\EVIL.TXT", "x"}, nullptr},
      {{"A:/EVIL.TXT", "x"}, nullptr},
      {{"SUB//EVIL.TXT", "x"}, nullptr},
      {{"./EVIL.TXT", "x"}, nullptr},
      {{"LINK", outside.string(), 0120777}, nullptr},  // a symbolic-link entry
      {{"FIFO", "", 0010644}, nullptr},
      {{"VERYLONGNAME.TXT", "x"}, nullptr},  // DOS would cut it and merge it with another
      {{"SUB/EVIL.TXT", "x"}, "Sub"},        // meets a link of another case
      {{"sub/", ""}, "SUB"},
      {{"SUB", "x"}, "sub"},    // the file itself would be written through it
      {{"CON", "x"}, nullptr},  // DOS devices, in every folder and with any extension
      {{"nul", "x"}, nullptr},
      {{"AUX.TXT", "x"}, nullptr},
      {{"BIDI1", "x"}, nullptr},  // the printer's channel, once the driver is loaded
      {{"CLOCK$", "x"}, nullptr},
      {{"SUB/LPT1.DAT", "x"}, nullptr},
      {{"NUL/X.TXT", "x"}, nullptr},
  };
  for (const Case& k : cases) {
    fs::remove_all(target());
    fs::create_directories(target());
    if (k.link_in_target) fs::create_directory_symlink(outside, target() / k.link_in_target);
    archive({{"GOOD.TXT", "fine"}, k.hostile});
    auto before = ziptest::tree(tmp_.path());
    EXPECT_EQ(unpack(), pkunzjr::kRefused) << k.hostile.name;
    EXPECT_EQ(ziptest::tree(tmp_.path()), before) << k.hostile.name;  // GOOD.TXT not even
    EXPECT_NE(errors_.find("refused"), std::string::npos) << k.hostile.name;
    EXPECT_EQ(progress_, "") << k.hostile.name;
  }
  EXPECT_TRUE(fs::is_empty(outside));
}

TEST_F(Pkunzjr, AnArchiveOfMoreEntriesThanUnpackedIsRefusedWhole) {
  // Each file placed costs a look through its folder: tens of thousands would take an hour.
  std::vector<Item> items;
  for (int i = 0; i < 4097; ++i) items.push_back({"F" + std::to_string(i), "", 0100644, true});
  EXPECT_EQ(unpack(items), pkunzjr::kRefused);
  EXPECT_NE(errors_.find("holds 4097 entries, more than the 4096"), std::string::npos) << errors_;
  EXPECT_TRUE(fs::is_empty(target()));
}

TEST_F(Pkunzjr, DamagedDataLeavesEveryOldFileAndNoTemporary) {
  ASSERT_TRUE(ziptest::make_zip(a() / "T.ZIP", {{"OK.TXT", "ok"},
                                                {"DATA.BIN", std::string(1000, 'd'), 0100644, true},
                                                {"LAST.TXT", "last"}}));
  std::string bytes = read_file(a() / "T.ZIP");
  size_t at = bytes.find(std::string(1000, 'd'));
  ASSERT_NE(at, std::string::npos);
  bytes[at + 500] = 'X';  // the stored data no longer matches its CRC
  write_file(a() / "T.ZIP", bytes);
  for (bool keep_going : {false, true}) {
    fs::remove_all(target());
    write_file(target() / "DATA.BIN", "the old one");
    write_file(target() / "OK.TXT", "old ok");
    EXPECT_EQ(unpack(true, keep_going), pkunzjr::kEntryFailed);
    EXPECT_NE(errors_.find("C:\\QX2740\\DATA.BIN: damaged"), std::string::npos) << errors_;
    std::map<std::string, std::string> left = {{"DATA.BIN", "f the old one"},
                                               {"OK.TXT", keep_going ? "f ok" : "f old ok"}};
    if (keep_going) left["LAST.TXT"] = "f last";
    EXPECT_EQ(ziptest::contents(target()), left) << keep_going;  // no temporary left behind
    EXPECT_EQ(progress_.find("OK.TXT") != std::string::npos, keep_going) << progress_;
  }

  // Cut short anywhere, the archive is not a whole zip archive any more.
  std::string why;
  for (size_t keep : {size_t(0), size_t(10), bytes.size() / 2, bytes.size() - 1}) {
    write_file(a() / "CUT.ZIP", bytes.substr(0, keep));
    EXPECT_EQ(pkunzjr::open_archive((a() / "CUT.ZIP").string(), &why), nullptr) << keep;
  }
}

// A target that has been installed into before: the user's own file, a file the archive
// replaces, and one in a folder the archive adds to.
void earlier_install(const fs::path& dir) {
  write_file(dir / "MINE.TXT", "mine");
  write_file(dir / "DATA.BIN", "old");
  write_file(dir / "SUB" / "OLD.TXT", "old in sub");
}

TEST_F(Pkunzjr, AFullDriveAtEveryByteLeavesTheTargetAsItWas) {
  const std::string data(3000, 'd'), text(100, 't');
  archive({{"DATA.BIN", data},
           {"NEW/DEEP/NEW.TXT", text},
           {"SUB/ADD.TXT", text, 0100644, true},
           {"EMPTY/", ""}});
  const long long whole = 3200;
  earlier_install(target());
  const auto before = ziptest::contents(target());
  for (long long room = 0; room <= whole; ++room) {
    dos().set_quota('C', room);
    pkunzjr::Status st = unpack();
    dos().set_quota('C', -1);
    if (room < whole) {
      ASSERT_EQ(st, pkunzjr::kEntryFailed) << room;
      ASSERT_EQ(ziptest::contents(target()), before) << room;  // no temporary, no new folder
      ASSERT_NE(errors_.find(": write failed: the drive is full"), std::string::npos) << room;
    } else {
      EXPECT_EQ(st, pkunzjr::kDone) << errors_;
    }
  }
  auto after = before;
  after["DATA.BIN"] = "f " + data;
  after.insert({{"NEW", "d"},
                {"NEW/DEEP", "d"},
                {"NEW/DEEP/NEW.TXT", "f " + text},
                {"SUB/ADD.TXT", "f " + text},
                {"EMPTY", "d"}});
  EXPECT_EQ(ziptest::contents(target()), after);
}

TEST_F(Pkunzjr, AFailingDosCallAnywhereLeavesTheTargetAsItWas) {
  archive({{"DATA.BIN", std::string(70000, 'd')}, {"SUB/ADD.TXT", "add"}, {"NEW.TXT", "new"}});
  // Open, write and close of each temporary, through the DOS handles as any program's files.
  for (uint8_t ah : {0x3D, 0x40, 0x3E}) {
    for (int skip = 0;; ++skip) {
      fs::remove_all(target());
      earlier_install(target());
      const auto before = ziptest::contents(target());
      dos().fail_call_for_tests(ah, skip);
      pkunzjr::Status st = unpack();
      dos().fail_call_for_tests(ah, -1);
      if (st == pkunzjr::kDone) break;  // past the last such call
      ASSERT_EQ(st, pkunzjr::kEntryFailed) << int(ah) << " " << skip;
      ASSERT_EQ(ziptest::contents(target()), before) << int(ah) << " " << skip;
      ASSERT_LT(skip, 20);
    }
  }
}

TEST_F(Pkunzjr, TemporariesNeverMeetAFileOfTheTargetOrOfTheArchive) {
  // A user's files of the names a temporary could have, with -o and without, and entries of
  // such names followed by others.
  for (bool overwrite : {false, true}) {
    fs::remove_all(target());
    write_file(target() / "PKUNZJR.$$$", "the user's");
    write_file(target() / "UNZ00000.$$$", "the user's too");
    write_file(target() / "unz00001.$$$", "in lower case");
    EXPECT_EQ(unpack({{"A.TXT", "a"},
                      {"UNZ00002.$$$", "an entry"},
                      {"SUB/UNZ00003.$$$/X", "x"},
                      {"B.TXT", "b"}},
                     overwrite),
              pkunzjr::kDone)
        << errors_;
    EXPECT_EQ(ziptest::contents(target()),
              (std::map<std::string, std::string>{{"PKUNZJR.$$$", "f the user's"},
                                                  {"UNZ00000.$$$", "f the user's too"},
                                                  {"unz00001.$$$", "f in lower case"},
                                                  {"A.TXT", "f a"},
                                                  {"UNZ00002.$$$", "f an entry"},
                                                  {"SUB", "d"},
                                                  {"SUB/UNZ00003.$$$", "d"},
                                                  {"SUB/UNZ00003.$$$/X", "f x"},
                                                  {"B.TXT", "f b"}}))
        << overwrite;
  }
}

// The tool itself, as a user runs it: output and exit status.
struct ToolRun {
  int status = -1;
  std::string out, err;
};

ToolRun run_tool(const fs::path& dir, std::vector<std::string> args, const fs::path& ini) {
  std::string exe = std::string(INK_BINARY_DIR) + "/tools/pkunzjr/pkunzjr";
  args.insert(args.begin(), exe);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string cfg = "INKPC_CONFIG=" + ini.string();
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("INKPC_CONFIG=", 0) != 0) envp.push_back(*e);
  envp.push_back(cfg.data());
  envp.push_back(nullptr);
  fs::path out = dir / "out.txt", err = dir / "err.txt";
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ToolRun r;
  pid_t pid = -1;
  if (posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), envp.data()) == 0) {
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }
  posix_spawn_file_actions_destroy(&fa);
  r.out = read_file(out);
  r.err = read_file(err);
  return r;
}

TEST_F(Pkunzjr, CommandLine) {
  fs::path ini = tmp_.path() / "m.ini";
  write_file(ini, "[drive.A]\npath = a\nremovable = yes\n[drive.C]\npath = c\n");
  ASSERT_TRUE(ziptest::make_zip(a() / "INKDESK.ZIP",
                                {{"INKDESK.CFG", "LPT =           1\n"}, {"SAMPLE.TXT", "s"}}));
  write_file(a() / "NOTAZIP.ZIP", "PK but not really");
  write_file(c() / "FILE", "");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;  // on standard output when status is 0, else on standard error
  };
  const Case cases[] = {
      {{"--help"}, 0, "Usage: pkunzjr [-o] [-k] ARCHIVE TARGET\n"},
      {{"-o", "--version"}, 0, "pkunzjr " INK_VERSION "\n"},
      {{}, 2, "an archive and a target folder are needed"},
      {{"-x", "A:\\INKDESK.ZIP", "C:\\OUT\\"}, 2, "unknown option -x"},
      {{"-o", "A:\\NONE.ZIP", "C:\\OUT\\"}, 2, "A:\\NONE.ZIP: no such archive"},
      {{"-o", "A:\\NOTAZIP.ZIP", "C:\\OUT\\"}, 2, "not a whole zip archive"},
      {{"-o", "A:\\INKDESK.ZIP", "C:\\FILE\\"}, 2, "C:\\FILE: is a file"},
      {{"-o", "A:\\INKDESK.ZIP", "C:\\NO\\OUT\\"}, 2, "C:\\NO\\OUT: not a folder"},
      {{"-o", "A:\\INKDESK.ZIP", "C:\\NUL\\"}, 2, "C:\\NUL: names a DOS device"},
      {{"-o", "A:\\INKDESK.ZIP", "c:\\out\\aux.txt"}, 2, "C:\\OUT\\AUX.TXT: names a DOS device"},
      {{"-o", "A:\\INKDESK.ZIP", "C:\\OUT\\"}, 0, "  Inflating: C:\\OUT\\INKDESK.CFG\n"},
      {{"a:\\inkdesk.zip", "c:\\out"}, 1, "C:\\OUT\\INKDESK.CFG: is there already"},
      {{"a:\\inkdesk.zip", "c:\\out"}, 1, "stopped at the first entry that failed"},
      {{"-k", "a:\\inkdesk.zip", "c:\\out"}, 1, "C:\\OUT\\SAMPLE.TXT: is there already"},
  };
  for (const Case& k : cases) {
    ToolRun r = run_tool(tmp_.path(), k.args, ini);
    std::string what = k.args.empty() ? "(none)" : k.args[0];
    EXPECT_EQ(r.status, k.status) << what << "\n" << r.err;
    const std::string& text = k.status == 0 ? r.out : r.err;
    EXPECT_NE(text.find(k.says), std::string::npos) << what << ": " << text;
  }
  EXPECT_EQ(read_file(c() / "OUT" / "INKDESK.CFG"), "LPT =           1\n");
}

}  // namespace

namespace {

TEST_F(Pkunzjr, AnArchiveThatInflatesBeyondTheDriveStopsAtItsRoom) {
  // A drive that says it has 64 KB free on a host disk with far more: a megabyte of zeros packs
  // into a kilobyte and must not be written out whole behind the drive's back.
  fs::path ini = tmp_.path() / "m.ini";
  write_file(ini, "[drive.A]\npath = a\nremovable = yes\n[drive.C]\npath = c\nfree = 65536\n");
  ASSERT_TRUE(ziptest::make_zip(
      a() / "BOMB.ZIP", {{"SMALL.TXT", "fits"}, {"ZEROS.BIN", std::string(1 << 20, '\0')}}));
  for (const char* option : {"-o", "-k"}) {
    ToolRun r = run_tool(tmp_.path(), {option, "A:\\BOMB.ZIP", "C:\\OUT\\"}, ini);
    EXPECT_EQ(r.status, pkunzjr::kEntryFailed);
    EXPECT_NE(r.err.find("ZEROS.BIN: the archive expands beyond the room on the drive"),
              std::string::npos)
        << r.err;
    if (option[1] == 'k')
      EXPECT_EQ(ziptest::tree(c() / "OUT"),
                (std::map<std::string, std::string>{{"SMALL.TXT", "f 4"}}));
    else
      EXPECT_FALSE(fs::exists(c() / "OUT"));  // the folder it made goes with what it held
  }
}

}  // namespace
