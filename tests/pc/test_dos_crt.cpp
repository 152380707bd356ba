// The C run time's streams: text and binary translation, fgets pieces, append, and the file-name
// calls.
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "pc/dos/crt.h"
#include "tests/pc/test_dos_fixture.h"

namespace dostest {
namespace {

using Crt = DosTest;
namespace crt = pc::crt;

std::string read_all(crt::File* f) {
  std::string s;
  for (int c; (c = crt::fgetc(f)) != crt::kEOF;) s += char(c);
  return s;
}

TEST_F(Crt, ReadingTranslation) {
  struct Case {
    std::string file;
    const char* mode;
    std::string want;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", "r", "a\nb\n"},
      {"a\rb", "r", "a\rb"},  // a lone CR stays
      {"a\r", "rt", "a\r"},
      {"\r\r\n", "r", "\r\n"},
      {"ab\x1a"
       "cd",
       "r", "ab"},  // Ctrl-Z ends a text file
      {"a\nb", "r", "a\nb"},
      {"a\r\nb\x1a"
       "c",
       "rb",
       "a\r\nb\x1a"
       "c"},
      {std::string(511, 'x') + "\r\n" + "y", "r", std::string(511, 'x') + "\ny"},  // CR LF
      {std::string(512, 'x') + "\r\n", "r", std::string(512, 'x') + "\n"},         // across buffers
  };
  for (const Case& k : cases) {
    write_file(c() / "T.TXT", k.file);
    crt::File* f = crt::fopen("C:\\t.txt", k.mode);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(read_all(f), k.want) << k.mode << " " << k.file.substr(0, 12);
    EXPECT_EQ(crt::feof(f), 1);
    EXPECT_EQ(crt::fgetc(f), crt::kEOF);  // stays at the end, also at a Ctrl-Z
    EXPECT_EQ(crt::fclose(f), 0);
  }
}

// The end of file sticks until clearerr or a seek: bytes added behind the reader's back are not
// seen before then (and the reader's calls at the end cost no DOS read).
TEST_F(Crt, TheEndOfFileSticksUntilClearerrOrASeek) {
  write_file(c() / "T.TXT", "ab");
  crt::File* f = crt::fopen("C:\\t.txt", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(read_all(f), "ab");
  write_file(c() / "T.TXT", "abcd");
  EXPECT_EQ(crt::fgetc(f), crt::kEOF);
  crt::clearerr(f);
  EXPECT_EQ(read_all(f), "cd");
  write_file(c() / "T.TXT", "abcdef");
  EXPECT_EQ(crt::fgetc(f), crt::kEOF);
  EXPECT_EQ(crt::fseek(f, 0, 1), 0);
  EXPECT_EQ(read_all(f), "ef");
  EXPECT_EQ(crt::fclose(f), 0);
}

TEST_F(Crt, WritingTranslation) {
  crt::File* f = crt::fopen("C:\\OUT.TXT", "w");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(crt::fputs("LPT = 1\n", f), 0);
  EXPECT_EQ(crt::fprintf(f, "%s = %d\n", "QUALITY", 2), 12);
  EXPECT_EQ(crt::fputc('\r', f), '\r');
  EXPECT_EQ(crt::fclose(f), 0);
  EXPECT_EQ(read_file(c() / "OUT.TXT"), "LPT = 1\r\nQUALITY = 2\r\n\r");

  f = crt::fopen("C:\\OUT.BIN", "wb");
  EXPECT_EQ(crt::fwrite("a\nb\x1a", 1, 4, f), 4u);
  crt::fclose(f);
  EXPECT_EQ(read_file(c() / "OUT.BIN"), "a\nb\x1a");

  std::string big;
  for (int i = 0; i < 300; ++i) big += "line\n";
  f = crt::fopen("C:\\BIG.TXT", "wt");
  EXPECT_EQ(crt::fwrite(big.data(), 5, 300, f), 300u);
  crt::fclose(f);
  std::string want;
  for (int i = 0; i < 300; ++i) want += "line\r\n";
  EXPECT_EQ(read_file(c() / "BIG.TXT"), want);
  f = crt::fopen("C:\\BIG.TXT", "r");
  std::string back(big.size() + 10, '\0');
  EXPECT_EQ(crt::fread(back.data(), 1, back.size(), f), big.size());
  crt::fclose(f);
  EXPECT_EQ(back.substr(0, big.size()), big);
}

TEST_F(Crt, FgetsInPieces) {
  write_file(c() / "L.TXT", "abcdefghij\r\nxy\r\nlast");
  crt::File* f = crt::fopen("L.TXT", "r");
  char buf[8];
  const char* want[] = {"abc", "def", "ghi", "j\n", "xy\n", "las", "t"};
  for (const char* w : want) {
    ASSERT_EQ(crt::fgets(buf, 4, f), buf);
    EXPECT_STREQ(buf, w);
  }
  std::strcpy(buf, "keep");
  EXPECT_EQ(crt::fgets(buf, 4, f), nullptr);
  EXPECT_STREQ(buf, "keep");  // untouched at the end
  EXPECT_EQ(crt::fgets(buf, 0, f), nullptr);
  crt::fclose(f);

  f = crt::fopen("L.TXT", "r");
  EXPECT_EQ(crt::fgets(buf, 1, f), buf);  // room for the terminator only
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(crt::fgets(buf, 8, f), buf);
  EXPECT_STREQ(buf, "abcdefg");
  crt::fclose(f);
}

// The block calls (fread, fgets, fgetline; fwrite, fputs, fprintf) take and give the bytes the
// byte calls do, over random files of CRs, LFs, Ctrl-Zs and NULs across buffer boundaries, in
// both modes, with random block sizes.
TEST_F(Crt, BlockCallsMatchTheByteCalls) {
  std::mt19937 rng(4096);
  const char kBytes[] = {'a', 'b', '\r', '\n', '\x1a', '\0', '\r', '\n'};
  auto random_bytes = [&](size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += kBytes[rng() % sizeof kBytes];
    return s;
  };
  for (int t = 0; t < 120; ++t) {
    const std::string file = random_bytes(rng() % 1600);
    const bool text = t % 2 == 0;
    write_file(c() / "R.TXT", file);
    crt::File* f = crt::fopen("R.TXT", text ? "r" : "rb");
    ASSERT_NE(f, nullptr);
    const std::string want = read_all(f);
    crt::fclose(f);

    f = crt::fopen("R.TXT", text ? "r" : "rb");
    std::string got;
    char buf[700];
    for (size_t n; (n = crt::fread(buf, 1, 1 + rng() % sizeof buf, f)) > 0;) got.append(buf, n);
    crt::fclose(f);
    EXPECT_EQ(got, want) << "fread, case " << t;

    f = crt::fopen("R.TXT", text ? "r" : "rb");
    got.clear();
    for (int n; (n = crt::fgetline(buf, 2 + int(rng() % 600), f)) > 0;) {
      const std::string piece(buf, size_t(n));
      const size_t lf = piece.find('\n');
      EXPECT_TRUE(lf == std::string::npos || lf == piece.size() - 1) << "a LF ends a piece";
      EXPECT_EQ(buf[n], '\0');
      got += piece;
    }
    crt::fclose(f);
    EXPECT_EQ(got, want) << "fgetline, case " << t;

    const std::string out = random_bytes(rng() % 1600);
    f = crt::fopen("BYTES.OUT", text ? "w" : "wb");
    for (char ch : out) crt::fputc(static_cast<unsigned char>(ch), f);
    ASSERT_EQ(crt::fclose(f), 0);
    f = crt::fopen("BLOCKS.OUT", text ? "w" : "wb");
    for (size_t at = 0; at < out.size();) {
      const size_t n = std::min(out.size() - at, size_t(1 + rng() % 600));
      const std::string piece = out.substr(at, n);
      if (t % 3 == 0 || piece.find('\0') != std::string::npos)
        ASSERT_EQ(crt::fwrite(piece.data(), 1, n, f), n);
      else if (t % 3 == 1)
        ASSERT_EQ(crt::fputs(piece.c_str(), f), 0);
      else
        ASSERT_EQ(crt::fprintf(f, "%s", piece.c_str()), int(n));
      at += n;
    }
    ASSERT_EQ(crt::fclose(f), 0);
    EXPECT_EQ(read_file(c() / "BLOCKS.OUT"), read_file(c() / "BYTES.OUT")) << "writes, case " << t;
  }
}

TEST_F(Crt, AppendWritesAtTheEndPastCtrlZ) {
  write_file(c() / "AUTOEXEC.BAT", "@ECHO OFF\r\n\x1a");
  crt::File* f = crt::fopen("C:\\AUTOEXEC.BAT", "a");
  ASSERT_NE(f, nullptr);
  crt::fputs("PATH C:\\QX2740\n", f);
  crt::fclose(f);
  EXPECT_EQ(read_file(c() / "AUTOEXEC.BAT"), "@ECHO OFF\r\nPATH C:\\QX2740\r\n");

  f = crt::fopen("C:\\NEW.LOG", "a+");  // created when missing
  ASSERT_NE(f, nullptr);
  crt::fputs("one\n", f);
  EXPECT_EQ(crt::fseek(f, 0, 0), 0);
  char buf[8];
  EXPECT_STREQ(crt::fgets(buf, 8, f), "one\n");
  EXPECT_EQ(crt::fseek(f, 0, 0), 0);
  crt::fputs("two\n", f);  // still at the end
  crt::fclose(f);
  EXPECT_EQ(read_file(c() / "NEW.LOG"), "one\r\ntwo\r\n");

  write_file(c() / "B.BIN", "x\x1a");
  f = crt::fopen("B.BIN", "ab");  // binary append keeps the byte
  crt::fputc('y', f);
  crt::fclose(f);
  EXPECT_EQ(read_file(c() / "B.BIN"), "x\x1ay");
}

TEST_F(Crt, ReadThenWriteInPlace) {
  write_file(c() / "CFG.TXT", "LPT = 1\r\nQUALITY = 0\r\n");
  crt::File* f = crt::fopen("CFG.TXT", "r+b");
  char buf[16];
  crt::fgets(buf, 16, f);
  EXPECT_EQ(crt::ftell(f), 9);
  crt::fputs("QUALITY = 1", f);  // lands where the reader stands, not after the read-ahead
  crt::fclose(f);
  EXPECT_EQ(read_file(c() / "CFG.TXT"), "LPT = 1\r\nQUALITY = 1\r\n");
}

TEST_F(Crt, OpenModesAndFailures) {
  write_file(c() / "F.TXT", "abc");
  const char* bad[] = {"", "x", "rr", "rbt", "r++", "wq"};
  for (const char* m : bad) EXPECT_EQ(crt::fopen("F.TXT", m), nullptr) << m;
  EXPECT_EQ(crt::fopen("NONE.TXT", "r"), nullptr);
  EXPECT_EQ(crt::fopen("NODIR\\F.TXT", "w"), nullptr);
  EXPECT_EQ(crt::fopen("..\\F.TXT", "r"), nullptr);

  crt::File* r = crt::fopen("F.TXT", "rb");
  EXPECT_EQ(crt::fputc('x', r), crt::kEOF);  // not open for writing
  crt::fclose(r);
  crt::File* w = crt::fopen("F.TXT", "w");
  EXPECT_EQ(crt::fgetc(w), crt::kEOF);
  crt::fclose(w);
  EXPECT_EQ(read_file(c() / "F.TXT"), "");  // "w" truncates

  std::vector<crt::File*> open;
  for (crt::File* f; (f = crt::fopen("F.TXT", "r")) != nullptr;) open.push_back(f);
  EXPECT_EQ(open.size(), 15u);  // the handle table is the limit
  for (crt::File* f : open) EXPECT_EQ(crt::fclose(f), 0);
  EXPECT_EQ(crt::fclose(open.front()), crt::kEOF);  // closed twice
}

TEST_F(Crt, RemoveRenameMkdir) {
  write_file(c() / "A.TXT", "a");
  write_file(c() / "B.TXT", "b");
  EXPECT_EQ(crt::rename("A.TXT", "B.TXT"), -1);      // the target exists
  EXPECT_EQ(crt::rename("A.TXT", "A:\\A.TXT"), -1);  // another drive
  EXPECT_EQ(crt::rename("A.TXT", "c.txt"), 0);
  EXPECT_EQ(read_file(c() / "C.TXT"), "a");
  EXPECT_EQ(read_file(c() / "B.TXT"), "b");
  EXPECT_EQ(crt::remove("C.TXT"), 0);
  EXPECT_EQ(crt::remove("C.TXT"), -1);
  EXPECT_EQ(crt::mkdir("C:\\QX2740"), 0);
  EXPECT_EQ(crt::mkdir("C:\\QX2740"), -1);
  EXPECT_EQ(crt::chdir("C:\\QX2740"), 0);
  crt::File* f = crt::fopen("inkdesk.cfg", "w");
  crt::fclose(f);
  EXPECT_TRUE(fs::exists(c() / "QX2740" / "INKDESK.CFG"));
  EXPECT_EQ(crt::rmdir("C:\\QX2740"), -1);
}

}  // namespace
}  // namespace dostest
