// Read-only files: a host file without its owner's write bit carries DOS's read-only attribute,
// and DOS refuses to write, cut, replace or delete it, also for a program run as root, whom the
// host's permissions would not stop.
#include <string>

#include "pc/dos/crt.h"
#include "pc/dos/dos.h"
#include "pc/machine.h"
#include "tests/pc/test_dos_fixture.h"

namespace dostest {
namespace {

namespace crt = pc::crt;
using ReadOnly = DosTest;

constexpr uint16_t kDenied = 5;

void make_read_only(const fs::path& p) {
  fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

bool owner_may_write(const fs::path& p) {
  return (fs::status(p).permissions() & fs::perms::owner_write) != fs::perms::none;
}

TEST_F(ReadOnly, EachCallOnAReadOnlyAndAWritableFile) {
  struct Case {
    const char* call;
    uint16_t ax;
    const char* to;  // 56h's new name
    uint16_t writable, read_only;
  } cases[] = {
      {"open to read", 0x3D00, nullptr, 0, 0},
      {"open to write", 0x3D01, nullptr, 0, kDenied},
      {"open to read and write", 0x3D02, nullptr, 0, kDenied},
      {"create over it", 0x3C00, nullptr, 0, kDenied},
      {"delete", 0x4100, nullptr, 0, kDenied},
      {"rename it", 0x5600, "C:\\MOVED.TXT", 0, 0},  // DOS lets a read-only file move
  };
  SCOPED_TRACE(::geteuid() == 0 ? "run as root" : "run as a user");
  for (bool ro : {false, true}) {
    for (const Case& k : cases) {
      const std::string what = std::string(k.call) + (ro ? ", read-only" : ", writable");
      fs::remove(c() / "MOVED.TXT");
      fs::remove(c() / "F.TXT");
      write_file(c() / "F.TXT", "kept");
      if (ro) make_read_only(c() / "F.TXT");
      pc::Regs r = call(k.ax, "C:\\F.TXT", 0, 0, 0, k.to);
      const uint16_t want = ro ? k.read_only : k.writable;
      EXPECT_EQ(r.cf, want != 0) << what;
      if (want) {
        EXPECT_EQ(r.ax, want) << what;
        EXPECT_EQ(read_file(c() / "F.TXT"), "kept") << what;
      } else if (k.ax == 0x3D00 || k.ax == 0x3D01 || k.ax == 0x3D02 || k.ax == 0x3C00) {
        call(0x3E00, nullptr, r.ax);
      }
    }
    // The moved file keeps its attribute; nothing moves onto a file, read-only or not.
    EXPECT_EQ(call(0x4300, "C:\\MOVED.TXT").cx, ro ? 0x21 : 0x20);
    write_file(c() / "G.TXT", "g");
    EXPECT_EQ(call(0x5600, "C:\\G.TXT", 0, 0, 0, "C:\\MOVED.TXT").ax, kDenied);
    EXPECT_EQ(read_file(c() / "MOVED.TXT"), "kept");
    fs::remove(c() / "G.TXT");
  }
}

// A write-protected drive ([drive.X] readonly = yes, the installed distribution disk): every
// change is refused, whoever runs the program; reading, finding and the unpacker's placement
// checks see it so.
TEST_F(ReadOnly, AWriteProtectedDriveRefusesEveryChange) {
  write_file(a() / "F.TXT", "kept");
  fs::create_directories(a() / "D");
  pc::Settings s =
      pc::Settings::parse("[clock]\nmode = virtual\n[drive.A]\npath = " + a().string() +
                          "\nremovable = yes\nreadonly = yes\n");
  std::string err;
  ASSERT_TRUE(s.check(&err)) << err;
  pc::Machine m(s);
  pc::CurrentMachine use(m);
  struct Case {
    const char* call;
    uint16_t ax;
    const char* name;
    const char* to;
    uint16_t cx;
  } cases[] = {
      {"open to write", 0x3D01, "A:\\F.TXT", nullptr, 0},
      {"open to read and write", 0x3D02, "A:\\F.TXT", nullptr, 0},
      {"create over it", 0x3C00, "A:\\F.TXT", nullptr, 0},
      {"create a new file", 0x3C00, "A:\\NEW.TXT", nullptr, 0},
      {"delete", 0x4100, "A:\\F.TXT", nullptr, 0},
      {"rename", 0x5600, "A:\\F.TXT", "A:\\G.TXT", 0},
      {"make a folder", 0x3900, "A:\\E", nullptr, 0},
      {"remove a folder", 0x3A00, "A:\\D", nullptr, 0},
      {"set the attribute", 0x4301, "A:\\F.TXT", nullptr, 0x01},
  };
  for (const Case& k : cases) {
    pc::Regs r;
    r.ax = k.ax;
    r.cx = k.cx;
    pc::int21(r, const_cast<char*>(k.name), k.to);
    EXPECT_TRUE(r.cf) << k.call;
    EXPECT_EQ(r.ax, kDenied) << k.call;
  }
  EXPECT_EQ(read_file(a() / "F.TXT"), "kept");
  EXPECT_TRUE(fs::exists(a() / "D"));
  EXPECT_EQ(std::distance(fs::directory_iterator(a()), fs::directory_iterator()), 2);
  pc::Regs r;
  r.ax = 0x3D00;
  pc::int21(r, const_cast<char*>("A:\\F.TXT"));
  EXPECT_FALSE(r.cf);
  pc::Dos::Placement p;
  uint16_t error = 0;
  EXPECT_FALSE(m.dos().resolve_for_writing("A:\\NEW.TXT", &p, &error));
  EXPECT_EQ(error, kDenied);
}

TEST_F(ReadOnly, TheAttributeIsTheOwnersWriteBit) {
  write_file(c() / "F.TXT", "f");
  fs::create_directories(c() / "D");
  EXPECT_EQ(call(0x4300, "F.TXT").cx, 0x20);
  EXPECT_EQ(call(0x4300, "D").cx, 0x10);
  EXPECT_FALSE(call(0x4301, "F.TXT", 0, 0x01).cf);
  EXPECT_FALSE(owner_may_write(c() / "F.TXT"));
  EXPECT_EQ(call(0x4300, "F.TXT").cx, 0x21);
  uint8_t dta[43] = {};
  call(0x1A00, dta);
  EXPECT_FALSE(call(0x4E00, "C:\\*.TXT", 0, 0).cf);  // found without asking for it
  EXPECT_EQ(dta[0x15], 0x21);
  EXPECT_EQ(call(0x4100, "F.TXT").ax, kDenied);
  EXPECT_FALSE(call(0x4301, "F.TXT", 0, 0x20).cf);
  EXPECT_TRUE(owner_may_write(c() / "F.TXT"));
  EXPECT_EQ(call(0x4300, "F.TXT").cx, 0x20);
  EXPECT_FALSE(call(0x4100, "F.TXT").cf);

  // A file created read-only takes writes through the handle that made it, and no other.
  int h = create("C:\\NEW.TXT");
  ASSERT_GE(h, 0);
  call(0x3E00, nullptr, uint16_t(h));
  pc::Regs r = call(0x3C00, "C:\\RO.TXT", 0, 0x01);
  ASSERT_FALSE(r.cf);
  EXPECT_EQ(call(0x4000, "abc", r.ax, 3).ax, 3);
  call(0x3E00, nullptr, r.ax);
  EXPECT_EQ(read_file(c() / "RO.TXT"), "abc");
  EXPECT_EQ(call(0x4300, "C:\\RO.TXT").cx, 0x21);
  EXPECT_EQ(open("C:\\RO.TXT", 1), -kDenied);
  EXPECT_EQ(call(0x4300, "C:\\NEW.TXT").cx, 0x20);
}

TEST_F(ReadOnly, TheRunTimeReportsEachRefusal) {
  write_file(c() / "F.TXT", "kept\r\n");
  make_read_only(c() / "F.TXT");
  for (const char* mode : {"w", "wb", "r+", "r+b", "a", "a+", "w+"})
    EXPECT_EQ(crt::fopen("F.TXT", mode), nullptr) << mode;
  EXPECT_EQ(crt::remove("F.TXT"), -1);
  EXPECT_EQ(crt::open("F.TXT", crt::kOWrite), -1);
  EXPECT_EQ(crt::open("F.TXT", crt::kORead | crt::kOTrunc), -1);
  EXPECT_EQ(crt::open("F.TXT", crt::kOReadWrite | crt::kOCreate), -1);
  EXPECT_EQ(read_file(c() / "F.TXT"), "kept\r\n");

  crt::File* in = crt::fopen("F.TXT", "r");
  ASSERT_NE(in, nullptr);
  char line[16];
  EXPECT_STREQ(crt::fgets(line, sizeof line, in), "kept\n");
  EXPECT_EQ(crt::fclose(in), 0);
  const int h = crt::open("F.TXT", crt::kORead | crt::kOCreate);
  EXPECT_GE(h, 0);
  crt::close(h);
  EXPECT_EQ(crt::rename("F.TXT", "G.TXT"), 0);
  EXPECT_EQ(read_file(c() / "G.TXT"), "kept\r\n");
}

}  // namespace
}  // namespace dostest
