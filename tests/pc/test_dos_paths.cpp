// DOS paths to host paths: case, missing parts, 8.3 names, current directories, and every way a
// name could try to leave its drive's folder.
#include <sys/stat.h>

#include "tests/pc/test_dos_fixture.h"

namespace dostest {
namespace {

class DosPaths : public DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    write_file(c() / "QX2740" / "inkdesk.cfg", "LPT = 1\n");
    write_file(c() / "CONFIG.SYS", "FILES=20\n");
    write_file(c() / "Dir" / "Sub" / "x.txt", "x");
    write_file(tmp_.path() / "outside" / "secret.txt", "secret");
    fs::create_directory_symlink(tmp_.path() / "outside", c() / "OUT");
    fs::create_symlink(tmp_.path() / "outside" / "secret.txt", c() / "LEAK.TXT");
    fs::create_symlink(tmp_.path() / "outside" / "new.txt", c() / "DANGLE.TXT");
    fs::create_directory_symlink(c() / "QX2740", c() / "IN");
  }
};

TEST_F(DosPaths, ResolvesInsideTheDrive) {
  struct Case {
    const char* dos;
    const char* host;  // below the C: folder
  };
  const Case cases[] = {
      {"C:\\QX2740\\inkdesk.cfg", "QX2740/inkdesk.cfg"},
      {"c:/qx2740/INKDESK.CFG", "QX2740/inkdesk.cfg"},
      {"\\CONFIG.SYS", "CONFIG.SYS"},
      {"config.sys", "CONFIG.SYS"},
      {"C:config.sys", "CONFIG.SYS"},
      {"C:\\.\\QX2740\\.\\inkdesk.cfg", "QX2740/inkdesk.cfg"},
      {"C:\\DIR\\SUB\\X.TXT", "Dir/Sub/x.txt"},
      {"C:\\qx2740\\new.txt", "QX2740/NEW.TXT"},      // new names in upper case
      {"C:\\INKDESKCFG.TEXT", "INKDESKC.TEX"},        // cut to 8.3 as DOS does
      {"C:\\IN\\INKDESK.CFG", "QX2740/inkdesk.cfg"},  // a link that stays inside
      // Blanks that pad a name or an extension are not part of it.
      {"C:\\QX2740\\inkdesk.cfg  ", "QX2740/inkdesk.cfg"},
      {"C:\\CONFIG  .SYS", "CONFIG.SYS"},
      {"C:\\QX2740   \\INKDESK .CFG ", "QX2740/inkdesk.cfg"},
      {"C:\\QX2740\\NEW.TXT  ", "QX2740/NEW.TXT"},
      {"C:\\QX2740\\", "QX2740"},
      {"C:\\", ""},
  };
  std::string root = fs::canonical(c()).string();
  for (const Case& k : cases) {
    std::string host;
    uint16_t err = 99;
    EXPECT_TRUE(dos().resolve(k.dos, &host, &err)) << k.dos << " error " << err;
    std::string want = *k.host ? root + "/" + k.host : root;
    EXPECT_EQ(host, want) << k.dos;
  }
}

TEST_F(DosPaths, RefusesBadAndEscapingPaths) {
  struct Case {
    std::string dos;
    uint16_t error;
  };
  const Case cases[] = {
      {"C:\\QX2740\\..\\CONFIG.SYS", 3},
      {"..\\CONFIG.SYS", 3},
      {"..", 3},
      {"C:\\MISSING\\X.TXT", 3},
      {"C:\\CONFIG.SYS\\X", 3},  // a file used as a directory
      {"Q:\\X.TXT", 3},          // no such drive
      {"/etc/passwd", 3},        // a host path is just a DOS path on the current drive
      {(c() / "CONFIG.SYS").string(), 3},
      {"C:\\A*B.TXT", 3},
      {"C:\\A\\\\B", 3},
      {"C:\\.HIDDEN", 3},
      {"C:\\A.B.C", 3},
      {"C:\\   ", 3},  // only padding
      {"C:\\ .TXT", 3},
      {"C:\\ CONFIG.SYS", 3},  // a leading blank is no padding
      {"", 3},
      {std::string(130, 'A'), 3},
      {"C:\\OUT\\SECRET.TXT", 5},  // directory link leading outside
      {"C:\\OUT\\NEW.TXT", 5},
      {"C:\\LEAK.TXT", 5},    // file link leading outside
      {"C:\\DANGLE.TXT", 5},  // dangling link: creating would write outside
  };
  for (const Case& k : cases) {
    std::string host = "untouched";
    uint16_t err = 0;
    EXPECT_FALSE(dos().resolve(k.dos, &host, &err)) << k.dos << " -> " << host;
    EXPECT_EQ(err, k.error) << k.dos;
  }
}

TEST_F(DosPaths, NothingIsCreatedOrReadOutside) {
  EXPECT_EQ(create("C:\\DANGLE.TXT"), -5);
  EXPECT_EQ(create("C:\\OUT\\NEW.TXT"), -5);
  EXPECT_EQ(open("C:\\LEAK.TXT", 0), -5);
  EXPECT_TRUE(call(0x4100, "C:\\OUT\\SECRET.TXT").cf);
  EXPECT_FALSE(fs::exists(tmp_.path() / "outside" / "new.txt"));
  EXPECT_FALSE(fs::exists(tmp_.path() / "outside" / "NEW.TXT"));
  EXPECT_TRUE(fs::exists(tmp_.path() / "outside" / "secret.txt"));
}

// Which host file a name means follows the folder as it is at each call, whoever changed it: the
// exact (upper-case) name first, else the first case variant in name order, also in a folder
// whose listing takes more than one read.
TEST_F(DosPaths, CaseVariantsFollowOutsideChanges) {
  auto host_of = [this](const char* dos) {
    std::string host;
    return this->dos().resolve(dos, &host) ? host.substr(host.rfind('/') + 1) : "(error)";
  };
  write_file(c() / "mixed.TXT", "2");
  EXPECT_EQ(host_of("C:\\MIXED.TXT"), "mixed.TXT");
  write_file(c() / "Mixed.txt", "1");
  EXPECT_EQ(host_of("C:\\MIXED.TXT"), "Mixed.txt");  // 'M' sorts before 'm'
  write_file(c() / "MIXED.TXT", "0");
  EXPECT_EQ(host_of("C:\\mixed.txt"), "MIXED.TXT");  // the exact name wins
  fs::remove(c() / "MIXED.TXT");
  EXPECT_EQ(host_of("C:\\MIXED.TXT"), "Mixed.txt");
  fs::remove(c() / "Mixed.txt");
  fs::remove(c() / "mixed.TXT");
  EXPECT_EQ(host_of("C:\\MIXED.TXT"), "MIXED.TXT");  // gone: a new file would get DOS's name
  write_file(c() / "miXed.txt", "3");
  EXPECT_EQ(host_of("C:\\MIXED.TXT"), "miXed.txt");
  // A new file through DOS next to a variant made outside opens the variant, not a twin.
  int h = create("C:\\MIXED.TXT");
  ASSERT_GE(h, 0);
  call(0x3E00, nullptr, uint16_t(h));
  EXPECT_FALSE(fs::exists(c() / "MIXED.TXT"));

  for (int i = 0; i < 700; ++i) write_file(c() / "Many" / ("f" + std::to_string(i) + ".txt"), "");
  EXPECT_EQ(host_of("C:\\MANY\\F699.TXT"), "f699.txt");
  EXPECT_EQ(host_of("C:\\MANY\\F0.TXT"), "f0.txt");
  EXPECT_EQ(host_of("C:\\MANY\\F700.TXT"), "F700.TXT");
}

TEST_F(DosPaths, CurrentDirectoryPerDrive) {
  EXPECT_EQ(dos().current_drive(), 'C');
  EXPECT_EQ(dos().set_current_dir("c:\\qx2740"), 0);
  EXPECT_EQ(dos().current_dir('C'), "QX2740");
  std::string host;
  ASSERT_TRUE(dos().resolve("inkdesk.cfg", &host));
  EXPECT_EQ(host, fs::canonical(c() / "QX2740" / "inkdesk.cfg").string());
  ASSERT_TRUE(dos().resolve("\\CONFIG.SYS", &host));
  EXPECT_EQ(host, fs::canonical(c() / "CONFIG.SYS").string());

  char buf[64] = "junk";
  pc::Regs r = call(0x4700, buf, 0, 0, 3);  // DL = 3: C:
  EXPECT_FALSE(r.cf);
  EXPECT_STREQ(buf, "QX2740");

  // Changing A:'s directory leaves the current drive alone; selecting A: uses A:'s directory.
  fs::create_directories(a() / "DISK1");
  EXPECT_EQ(dos().set_current_dir("A:\\DISK1"), 0);
  EXPECT_EQ(dos().current_drive(), 'C');
  call(0x0E00, nullptr, 0, 0, 0);  // DL = 0: A:
  EXPECT_EQ(call(0x1900).al(), 0);
  write_file(a() / "DISK1" / "README", "r");
  ASSERT_TRUE(dos().resolve("readme", &host));
  EXPECT_EQ(host, fs::canonical(a() / "DISK1" / "README").string());

  EXPECT_EQ(dos().set_current_dir("C:\\NOWHERE"), 3);
  EXPECT_EQ(dos().set_current_dir("C:\\CONFIG.SYS"), 3);
  EXPECT_EQ(dos().current_dir('C'), "QX2740");
  EXPECT_EQ(call(0x4700, buf, 0, 0, 26).ax, 0x0F);  // Z: does not exist
}

TEST_F(DosPaths, DosPathOfHostFiles) {
  write_file(c() / "QX2740" / "inkdesk", "");
  write_file(c() / "verylongname.txt", "");
  EXPECT_EQ(dos().dos_path_of((c() / "QX2740" / "inkdesk").string()), "C:\\QX2740\\INKDESK");
  EXPECT_EQ(dos().dos_path_of((c() / "IN" / "inkdesk.cfg").string()), "C:\\QX2740\\INKDESK.CFG");
  EXPECT_EQ(dos().dos_path_of(c().string()), "C:\\");
  EXPECT_EQ(dos().dos_path_of((c() / "verylongname.txt").string()), "");
  EXPECT_EQ(dos().dos_path_of((tmp_.path() / "outside" / "secret.txt").string()), "");
  // A: comes before C: when both hold the file.
  dos().add_drive('A', tmp_.path().string());
  EXPECT_EQ(dos().dos_path_of((c() / "CONFIG.SYS").string()), "A:\\C\\CONFIG.SYS");
}

TEST(DosDrives, FromSettings) {
  TempDir t;
  fs::create_directories(t.path() / "disk" / "c");
  fs::create_directories(t.path() / "disk" / "a");
  pc::Settings s = pc::Settings::parse(
      "[clock]\nmode = virtual\n"
      "[drive.C]\npath = disk/c\nfree = 1000000\n"
      "[drive.a]\npath = disk/a\nremovable = yes\n"
      "[drive.D]\npath = disk/missing\n");
  s.set_base_dir(t.path().string());
  pc::Machine m(s);
  pc::CurrentMachine use(m);
  pc::Dos& d = m.dos();
  EXPECT_EQ(d.drive_folder('C'), fs::canonical(t.path() / "disk" / "c").string());
  EXPECT_TRUE(d.has_drive('a'));
  EXPECT_FALSE(d.has_drive('D'));
  EXPECT_FALSE(d.has_drive('B'));
  EXPECT_EQ(d.current_drive(), 'C');
  EXPECT_TRUE(d.removable('A'));
  EXPECT_FALSE(d.removable('C'));

  pc::Regs r;
  r.ax = 0x4408;
  r.bx = 1;  // A:
  pc::int21(r);
  EXPECT_FALSE(r.cf);
  EXPECT_EQ(r.ax, 0);
  r.ax = 0x4408;
  r.bx = 3;  // C:
  pc::int21(r);
  EXPECT_EQ(r.ax, 1);
  r.ax = 0x4408;
  r.bx = 4;  // D: left out
  pc::int21(r);
  EXPECT_TRUE(r.cf);
  EXPECT_EQ(r.ax, 0x0F);

  pc::Dos::DiskFree f;
  ASSERT_TRUE(d.disk_free('C', &f));
  uint32_t cluster = uint32_t(f.sectors_per_cluster) * f.bytes_per_sector;
  EXPECT_EQ(f.free_bytes, f.free_clusters * cluster);
  EXPECT_LE(f.free_bytes, 1000000u);
  EXPECT_GT(f.free_bytes + cluster, 1000000u);
  EXPECT_LE(f.total_clusters, 65535u);
  EXPECT_GE(f.total_clusters, f.free_clusters);

  r = pc::Regs();
  r.ax = 0x3600;
  r.dx = 0;  // the current drive
  pc::int21(r);
  EXPECT_EQ(r.ax, f.sectors_per_cluster);
  EXPECT_EQ(r.bx, f.free_clusters);
  EXPECT_EQ(r.cx, f.bytes_per_sector);
  EXPECT_EQ(r.dx, f.total_clusters);
  r.ax = 0x3600;
  r.dx = 2;  // B:
  pc::int21(r);
  EXPECT_EQ(r.ax, 0xFFFF);
}

TEST(DosDrives, LargeDiskStaysWithinDosLimits) {
  TempDir t;
  pc::Settings s =
      pc::Settings::parse("[drive.C]\npath = " + t.path().string() + "\nfree = 100000000000\n");
  pc::Machine m(s);
  pc::Dos::DiskFree f;
  ASSERT_TRUE(m.dos().disk_free('C', &f));
  EXPECT_EQ(f.sectors_per_cluster, 64);
  EXPECT_EQ(f.free_clusters, 65535u);
  EXPECT_EQ(f.free_bytes, 65535u * 64 * 512);
}

TEST(DosDrives, FallbackDriveBecomesCurrent) {
  TempDir t;
  pc::Machine m(pc::Settings::parse("[clock]\nmode = virtual\n"));
  EXPECT_FALSE(m.dos().has_drive('C'));
  m.dos().add_drive('C', t.path().string());
  EXPECT_TRUE(m.dos().has_drive('C'));
  EXPECT_EQ(m.dos().current_drive(), 'C');
  EXPECT_EQ(m.dos().current_dir('C'), "");
}

}  // namespace
}  // namespace dostest
