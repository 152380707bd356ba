// The C run time's drive, directory, search, handle and memory calls over interrupt 21h.
#include <string>

#include "pc/dos/crt.h"
#include "tests/pc/test_dos_fixture.h"

namespace dostest {
namespace {

namespace crt = pc::crt;
using Calls = DosTest;

TEST_F(Calls, DrivesAndDirectories) {
  EXPECT_EQ(crt::getdisk(), 2);   // C:
  EXPECT_EQ(crt::setdisk(0), 5);  // at least the five letters DOS always counted
  EXPECT_EQ(crt::getdisk(), 0);
  crt::setdisk(25);  // Z: does not exist: the current drive stays
  EXPECT_EQ(crt::getdisk(), 0);
  ASSERT_EQ(crt::mkdir("C:\\QX2740"), 0);
  ASSERT_EQ(crt::chdir("C:\\QX2740"), 0);
  char dir[64] = "junk";
  EXPECT_EQ(crt::getcurdir(3, dir), 0);
  EXPECT_STREQ(dir, "QX2740");
  EXPECT_EQ(crt::getcurdir(0, dir), 0);  // the current drive, A:
  EXPECT_STREQ(dir, "");
  EXPECT_EQ(crt::getcurdir(26, dir), -1);
}

TEST(DosFree, RecordFromTheOverride) {
  TempDir t;
  struct Case {
    long long free;
    bool enough;  // more than the installer's 300000 bytes
  };
  // Free space counts whole clusters, up to 32 KB each on a large host disk.
  const Case cases[] = {{0, false},     {300000, false}, {300511, false},
                        {366000, true}, {1000000, true}, {5000000000LL, true}};
  for (const Case& k : cases) {
    pc::Machine m(pc::Settings::parse("[drive.C]\npath = " + t.path().string() +
                                      "\nfree = " + std::to_string(k.free) + "\n"));
    pc::CurrentMachine use(m);
    crt::dfree f;
    crt::getdfree(3, &f);
    ASSERT_NE(f.df_sclus, 0xFFFF);
    uint32_t cluster = uint32_t(f.df_sclus) * f.df_bsec;
    uint32_t bytes = uint32_t(f.df_avail) * cluster;  // as the installer reckons, in 32 bits
    EXPECT_EQ(bytes > 300000, k.enough) << k.free;
    if (k.free < 0x7FFFFFFF) {
      EXPECT_LE(bytes, uint64_t(k.free)) << k.free;
      EXPECT_GT(uint64_t(bytes) + cluster, uint64_t(k.free)) << k.free;
    }
    EXPECT_GE(f.df_total, f.df_avail);
    crt::getdfree(2, &f);  // B: is not there
    EXPECT_EQ(f.df_sclus, 0xFFFF);
  }
}

TEST_F(Calls, SearchAsTheInstallerLooksForItsArchive) {
  write_file(a() / "inkdesk.zip", "PK\x03\x04");
  fs::create_directories(a() / "QX2740");
  crt::ffblk f;
  EXPECT_EQ(crt::findfirst("A:\\inkdesk.zip", &f, crt::kFaDirec), 0);
  EXPECT_STREQ(f.ff_name, "INKDESK.ZIP");
  EXPECT_EQ(f.ff_fsize, 4u);
  EXPECT_EQ(f.ff_attrib, 0x20);
  EXPECT_EQ(crt::findnext(&f), -1);
  EXPECT_EQ(crt::findfirst("A:\\*.*", &f, 0), 0);
  EXPECT_STREQ(f.ff_name, "INKDESK.ZIP");  // directories only when asked for
  EXPECT_EQ(crt::findnext(&f), -1);
  EXPECT_EQ(crt::findfirst("A:\\QX2740", &f, crt::kFaDirec), 0);
  EXPECT_EQ(f.ff_attrib, 0x10);
  EXPECT_EQ(crt::findfirst("A:\\NONE.ZIP", &f, crt::kFaDirec), -1);
}

TEST_F(Calls, OpenFlags) {
  write_file(c() / "HAS.TXT", "old");
  struct Case {
    const char* name;
    int flags;
    bool opens;
    const char* left;  // the file afterwards; nullptr: not there
  };
  const Case cases[] = {
      {"C:\\HAS.TXT", crt::kORead, true, "old"},
      {"C:\\NEW1.TXT", crt::kORead, false, nullptr},
      {"C:\\NEW2.TXT", crt::kOReadWrite | crt::kOCreate, true, ""},
      {"C:\\HAS.TXT", crt::kOReadWrite | crt::kOCreate, true, "old"},
      {"C:\\NEW3.TXT", crt::kOWrite | crt::kOTrunc, false, nullptr},
      {"C:\\HAS.TXT", crt::kOWrite | crt::kOTrunc, true, ""},
      {"C:\\NODIR\\X.TXT", crt::kOReadWrite | crt::kOCreate, false, nullptr},
      {"C:\\HAS.TXT", 3, false, ""},
  };
  for (const Case& k : cases) {
    int h = crt::open(k.name, k.flags);
    EXPECT_EQ(h >= 5, k.opens) << k.name << " " << k.flags;
    if (h >= 0) {
      EXPECT_EQ(crt::close(h), 0);
    }
    std::string host;
    bool there = dos().resolve(k.name, &host) && fs::exists(host);
    EXPECT_EQ(there, k.left != nullptr) << k.name;
    if (there && k.left) {
      EXPECT_EQ(read_file(host), k.left) << k.name;
    }
  }
  EXPECT_EQ(crt::close(19), -1);
  EXPECT_EQ(crt::dup(19), -1);
  EXPECT_EQ(crt::dup2(1, 20), -1);
}

TEST(DosMemory, ChildMemoryFromTheSettings) {
  struct Case {
    const char* ini;
    uint32_t free;
  };
  const Case cases[] = {
      {"", 512 * 1024},
      {"[memory]\nfree = 40000\n", 40000},
      {"[memory]\nfree = 0x10000\n", 65536},
      {"[memory]\nfree = 99999999999\n", 0xFFFFFFFFu},
      {"[memory]\nfree = -5\n", 0},
  };
  for (const Case& k : cases) {
    pc::Machine m(pc::Settings::parse(k.ini));
    pc::CurrentMachine use(m);
    EXPECT_EQ(crt::farcoreleft(), k.free) << k.ini;
  }
}

}  // namespace
}  // namespace dostest
