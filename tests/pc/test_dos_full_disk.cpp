// A drive that fills up: its writes come back short, every stream call that meets the loss says
// so, and a file replaced through a temporary one is never lost or cut, whatever step fails.
#include <functional>
#include <string>

#include "pc/dos/crt.h"
#include "pc/dos/replace.h"
#include "tests/pc/test_dos_fixture.h"

namespace dostest {
namespace {

namespace crt = pc::crt;

class FullDisk : public DosTest {
 protected:
  void quota(long long bytes) { dos().set_quota('C', bytes); }
};

TEST_F(FullDisk, WritesPastTheQuotaComeBackShort) {
  quota(10);
  int h = create("C:\\Q.DAT");
  pc::Regs r = call(0x4000, "abcdef", uint16_t(h), 6);
  EXPECT_FALSE(r.cf);
  EXPECT_EQ(r.ax, 6);
  pc::Dos::DiskFree f;
  ASSERT_TRUE(dos().disk_free('C', &f));
  EXPECT_EQ(f.free_bytes, 0u);  // 4 bytes left: less than a cluster
  r = call(0x4000, "ghijkl", uint16_t(h), 6);
  EXPECT_FALSE(r.cf);  // a full disk is no error of the call, only a short count
  EXPECT_EQ(r.ax, 4);
  r = call(0x4000, "m", uint16_t(h), 1);
  EXPECT_EQ(r.ax, 0);
  call(0x3E00, nullptr, uint16_t(h));
  EXPECT_EQ(read_file(c() / "Q.DAT"), "abcdefghij");
  // Another drive is not touched by it; lifting the quota empties nothing.
  h = create("A:\\Q.DAT");
  EXPECT_EQ(call(0x4000, "abcdef", uint16_t(h), 6).ax, 6);
  call(0x3E00, nullptr, uint16_t(h));
  quota(-1);
  h = open("C:\\Q.DAT", 2);
  call(0x4202, nullptr, uint16_t(h));
  EXPECT_EQ(call(0x4000, "xyz", uint16_t(h), 3).ax, 3);
  call(0x3E00, nullptr, uint16_t(h));
}

TEST_F(FullDisk, TheQuotaComesFromTheDriveSettings) {
  pc::Settings s = pc::Settings::parse(
      "[clock]\nmode = virtual\n[drive.C]\npath = " + c().string() + "\nquota = 10000000\n");
  pc::Machine m(s);
  pc::Dos::DiskFree f;
  ASSERT_TRUE(m.dos().disk_free('C', &f));
  uint32_t cluster = uint32_t(f.sectors_per_cluster) * f.bytes_per_sector;
  EXPECT_LE(f.free_bytes, 10000000u);  // whole clusters of what is left
  EXPECT_GT(f.free_bytes + cluster, 10000000u);
}

TEST_F(FullDisk, CommitReachesTheDiskAndKnowsItsHandles) {
  int h = create("C:\\C.DAT");
  call(0x4000, "abc", uint16_t(h), 3);
  EXPECT_FALSE(call(0x6800, nullptr, uint16_t(h)).cf);
  EXPECT_EQ(read_file(c() / "C.DAT"), "abc");
  EXPECT_FALSE(call(0x6800, nullptr, 1).cf);  // standard output: nothing to commit
  call(0x3E00, nullptr, uint16_t(h));
  pc::Regs r = call(0x6800, nullptr, uint16_t(h));
  EXPECT_TRUE(r.cf);
  EXPECT_EQ(r.ax, 6);
}

// Each stream call that writes, on a drive with `quota` bytes left: what it returns, and whether
// the stream is in error after it and its close fails.
TEST_F(FullDisk, EveryStreamCallReportsALostWrite) {
  const std::string k600(600, 'k');
  struct Case {
    const char* name;
    long long quota;
    const char* mode;
    std::function<bool(crt::File*)> call;  // true when the call reported a failure
    bool fails, in_error, close_fails;
  } cases[] = {
      {"fputc, the buffer fills", 100, "wb",
       [](crt::File* f) {
         bool failed = false;
         for (int i = 0; i < 600; ++i) failed = crt::fputc('x', f) == crt::kEOF || failed;
         return failed;
       },
       true, true, true},
      {"fputs", 511, "wb", [&](crt::File* f) { return crt::fputs(k600.c_str(), f) == crt::kEOF; },
       true, true, true},
      {"fputs, exactly enough", 600, "wb",
       [&](crt::File* f) { return crt::fputs(k600.c_str(), f) == crt::kEOF; }, false, false, false},
      {"fprintf", 0, "wb",
       [&](crt::File* f) { return crt::fprintf(f, "%s%d", k600.c_str(), 7) < 0; }, true, true,
       true},
      {"fprintf, exactly enough", 601, "wb",
       [&](crt::File* f) { return crt::fprintf(f, "%s%d", k600.c_str(), 7) != 601; }, false, false,
       false},
      {"fwrite, a short count of items", 0, "wb",
       [&](crt::File* f) { return crt::fwrite(k600.data(), 4, 150, f) != 150; }, true, true, true},
      {"fwrite buffered, the close finds it", 0, "wb",
       [&](crt::File* f) { return crt::fwrite(k600.data(), 1, 100, f) != 100; }, false, false,
       true},
      {"fflush", 50, "wb",
       [&](crt::File* f) { return crt::fputs("0123456789", f) != 0 || crt::fflush(f) != 0; }, false,
       false, false},  // 10 bytes fit
      {"fflush, short", 5, "wb",
       [&](crt::File* f) { return crt::fputs("0123456789", f) != 0 || crt::fflush(f) != 0; }, true,
       true, true},
      {"fflush of every stream", 5, "wb",
       [&](crt::File* f) { return crt::fputs("0123456789", f) != 0 || crt::fflush(nullptr) != 0; },
       true, true, true},
      {"text mode: a line end is two bytes", 599, "w",
       [&](crt::File* f) {
         for (int i = 0; i < 300; ++i) crt::fputc('\n', f);
         return crt::fflush(f) != 0;
       },
       true, true, true},
      {"text mode, exactly enough", 600, "w",
       [&](crt::File* f) {
         for (int i = 0; i < 300; ++i) crt::fputc('\n', f);
         return crt::fflush(f) != 0;
       },
       false, false, false},
      {"append", 3, "a", [&](crt::File* f) { return crt::fputs("abcd", f) != 0 || crt::fflush(f); },
       true, true, true},
      {"fcommit flushes", 3, "wb",
       [&](crt::File* f) { return crt::fputs("abcd", f) != 0 || crt::fcommit(f) != 0; }, true, true,
       true},
  };
  for (const Case& k : cases) {
    fs::remove(c() / "S.DAT");
    quota(k.quota);
    crt::File* f = crt::fopen("C:\\S.DAT", k.mode);
    ASSERT_NE(f, nullptr) << k.name;
    EXPECT_EQ(k.call(f), k.fails) << k.name;
    EXPECT_EQ(crt::ferror(f) != 0, k.in_error) << k.name;
    EXPECT_EQ(crt::fclose(f) != 0, k.close_fails) << k.name;
    EXPECT_LE(fs::file_size(c() / "S.DAT"), uintmax_t(k.quota)) << k.name;
  }
}

TEST_F(FullDisk, TheErrorStaysUntilClearerr) {
  quota(0);
  crt::File* f = crt::fopen("C:\\E.DAT", "wb");
  EXPECT_EQ(crt::fputc('a', f), 'a');  // buffered: not known yet
  EXPECT_EQ(crt::ferror(f), 0);
  EXPECT_EQ(crt::fflush(f), crt::kEOF);
  EXPECT_NE(crt::ferror(f), 0);
  quota(-1);
  EXPECT_EQ(crt::fputc('b', f), 'b');
  EXPECT_EQ(crt::fflush(f), 0);
  EXPECT_NE(crt::ferror(f), 0);  // the lost byte is still lost
  crt::clearerr(f);
  EXPECT_EQ(crt::ferror(f), 0);
  EXPECT_EQ(crt::fclose(f), 0);
  EXPECT_EQ(read_file(c() / "E.DAT"), "b");
  EXPECT_EQ(crt::ferror(nullptr), 0);
}

TEST_F(FullDisk, ACommitThatFailsIsAnError) {
  crt::File* f = crt::fopen("C:\\F.DAT", "wb");
  crt::fputs("abc", f);
  dos().fail_call_for_tests(0x68, 0);
  EXPECT_EQ(crt::fcommit(f), crt::kEOF);
  EXPECT_NE(crt::ferror(f), 0);
  EXPECT_EQ(crt::fclose(f), crt::kEOF);
}

TEST_F(FullDisk, ATextReaderReadsOnPastCtrlZInBinaryMode) {
  write_file(c() / "Z.TXT", "a\r\nb\x1a\r\nc");
  crt::File* f = crt::fopen("C:\\Z.TXT", "r");
  char buf[16];
  EXPECT_EQ(crt::fread(buf, 1, sizeof buf, f), 3u);
  EXPECT_EQ(std::string(buf, 3), "a\nb");
  EXPECT_NE(crt::feof(f), 0);
  EXPECT_EQ(crt::setmode(f, crt::kOBinary), crt::kOText);
  EXPECT_EQ(crt::feof(f), 0);
  EXPECT_EQ(crt::fread(buf, 1, sizeof buf, f), 4u);
  EXPECT_EQ(std::string(buf, 4), "\x1a\r\nc");
  EXPECT_EQ(crt::setmode(f, 0), -1);
  crt::fclose(f);
}

// The replace on its own: the old file, the new contents and what each failure leaves.
class Replacing : public FullDisk {
 protected:
  const std::string old_ = "old contents\r\n" + std::string(700, 'o');
  const std::string new_ = std::string(900, 'n') + "\r\n";
  const crt::Replace r_{"C:\\DIR\\FILE.TXT", "C:\\DIR\\FILE.TMP", "C:\\DIR\\FILE.BAK"};

  void SetUp() override {
    FullDisk::SetUp();
    fs::create_directories(c() / "DIR");
  }
  void fresh() {
    fs::remove_all(c() / "DIR");
    write_file(c() / "DIR" / "FILE.TXT", old_);
  }
  int rewrite(const crt::Replace& r) {
    crt::File* out = crt::replace_open(r, "wb");
    if (!out) return crt::kReplaceCreate;
    crt::fwrite(new_.data(), 1, new_.size(), out);
    return crt::replace_close(r, out);
  }
  std::string file(const char* name) {
    fs::path p = c() / "DIR" / name;
    return fs::exists(p) ? read_file(p) : "<missing>";
  }
};

TEST_F(Replacing, ADiskThatFillsAtAnyByteKeepsTheOldFile) {
  const long long size = static_cast<long long>(new_.size());
  for (long long n = 0; n <= size + 64; ++n) {
    fresh();
    quota(n);
    int result = rewrite(r_);
    bool fits = n >= size;
    EXPECT_EQ(result, fits ? crt::kReplaced : crt::kReplaceWrite) << n;
    EXPECT_EQ(file("FILE.TXT"), fits ? new_ : old_) << n;
    EXPECT_EQ(file("FILE.TMP"), "<missing>") << n;
    EXPECT_EQ(file("FILE.BAK"), "<missing>") << n;
  }
}

TEST_F(Replacing, EachStepThatFailsKeepsTheOldFile) {
  struct Case {
    const char* name;
    uint8_t ah;
    int skip;
    int result;
    bool replaced;
    const char* backup;  // "old", or nullptr for none left
  } cases[] = {
      {"the temporary file cannot be made", 0x3C, 0, crt::kReplaceCreate, false, nullptr},
      {"a write fails", 0x40, 0, crt::kReplaceWrite, false, nullptr},
      {"the commit fails", 0x68, 0, crt::kReplaceWrite, false, nullptr},
      {"the old file cannot be moved", 0x56, 0, crt::kReplaceBackup, false, nullptr},
      {"the new file cannot take the name", 0x56, 1, crt::kReplaceInstall, false, nullptr},
      {"the backup stays", 0x41, 1, crt::kReplaced, true, "old"},
  };
  for (const Case& k : cases) {
    fresh();
    dos().fail_call_for_tests(k.ah, k.skip);
    EXPECT_EQ(rewrite(r_), k.result) << k.name;
    EXPECT_EQ(file("FILE.TXT"), k.replaced ? new_ : old_) << k.name;
    EXPECT_EQ(file("FILE.TMP"), "<missing>") << k.name;
    EXPECT_EQ(file("FILE.BAK"), k.backup ? old_ : "<missing>") << k.name;
    dos().fail_call_for_tests(0, -1);  // disarmed, fired or not
  }
}

TEST_F(Replacing, BackupsAndNewFiles) {
  // A stale backup goes; a kept backup holds the old contents.
  fresh();
  write_file(c() / "DIR" / "FILE.BAK", "stale");
  crt::Replace keep = r_;
  keep.keep_backup = true;
  EXPECT_EQ(rewrite(keep), crt::kReplaced);
  EXPECT_EQ(file("FILE.TXT"), new_);
  EXPECT_EQ(file("FILE.BAK"), old_);

  // Without a file there is nothing to back up.
  fs::remove_all(c() / "DIR");
  fs::create_directories(c() / "DIR");
  EXPECT_EQ(rewrite(r_), crt::kReplaced);
  EXPECT_EQ(file("FILE.TXT"), new_);

  // Make-only: a file that stands there is never replaced.
  const crt::Replace make{r_.file, r_.temp, nullptr};
  fresh();
  EXPECT_EQ(rewrite(make), crt::kReplaceInstall);
  EXPECT_EQ(file("FILE.TXT"), old_);
  EXPECT_EQ(file("FILE.TMP"), "<missing>");
  fs::remove(c() / "DIR" / "FILE.TXT");
  EXPECT_EQ(rewrite(make), crt::kReplaced);
  EXPECT_EQ(file("FILE.TXT"), new_);

  // A directory under the name is no file to move away.
  fs::remove(c() / "DIR" / "FILE.TXT");
  fs::create_directories(c() / "DIR" / "FILE.TXT");
  EXPECT_EQ(rewrite(r_), crt::kReplaceInstall);
  EXPECT_TRUE(fs::is_directory(c() / "DIR" / "FILE.TXT"));
  EXPECT_EQ(file("FILE.TMP"), "<missing>");

  // A read-only file is never replaced, nor a read-only backup removed to make room (the
  // installer's AUTOEXEC.BAK, kept; the panel's cfg.old, not kept): the old files stay as they
  // were.
  auto read_only = [](const fs::path& p) {
    fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  };
  for (bool keep_backup : {true, false}) {
    crt::Replace r = r_;
    r.keep_backup = keep_backup;
    fresh();
    read_only(c() / "DIR" / "FILE.TXT");
    EXPECT_EQ(rewrite(r), crt::kReplaceInstall) << keep_backup;
    EXPECT_EQ(file("FILE.TXT"), old_) << keep_backup;
    EXPECT_EQ(file("FILE.TMP"), "<missing>") << keep_backup;
    EXPECT_EQ(file("FILE.BAK"), "<missing>") << keep_backup;
    fresh();
    write_file(c() / "DIR" / "FILE.BAK", "the user's backup");
    read_only(c() / "DIR" / "FILE.BAK");
    EXPECT_EQ(rewrite(r), crt::kReplaceBackup) << keep_backup;
    EXPECT_EQ(file("FILE.TXT"), old_) << keep_backup;
    EXPECT_EQ(file("FILE.TMP"), "<missing>") << keep_backup;
    EXPECT_EQ(file("FILE.BAK"), "the user's backup") << keep_backup;
  }

  // Abandoning leaves nothing.
  fresh();
  crt::File* out = crt::replace_open(r_, "w");
  crt::fputs("half", out);
  crt::replace_abandon(r_, out);
  EXPECT_EQ(file("FILE.TXT"), old_);
  EXPECT_EQ(file("FILE.TMP"), "<missing>");
}

}  // namespace
}  // namespace dostest
