// Interrupt 21h handle services: files, the handle table, error codes, and character devices.
#include <cstring>
#include <vector>

#include "tests/pc/test_dos_fixture.h"

namespace dostest {
namespace {

using Handles = DosTest;

TEST_F(Handles, CreateWriteSeekReadClose) {
  int h = create("C:\\QX.DAT");
  ASSERT_EQ(h, 5);  // 0-4 are the standard handles
  EXPECT_TRUE(fs::exists(c() / "QX.DAT"));
  pc::Regs r = call(0x4000, "hello world", uint16_t(h), 11);
  EXPECT_FALSE(r.cf);
  EXPECT_EQ(r.ax, 11);

  r = call(0x4200, nullptr, uint16_t(h), 0, 6);  // from the start
  EXPECT_FALSE(r.cf);
  EXPECT_EQ(r.dx, 0);
  EXPECT_EQ(r.ax, 6);
  char buf[16] = {};
  r = call(0x3F00, buf, uint16_t(h), 16);
  EXPECT_EQ(r.ax, 5);
  EXPECT_STREQ(buf, "world");
  r = call(0x3F00, buf, uint16_t(h), 16);
  EXPECT_FALSE(r.cf);
  EXPECT_EQ(r.ax, 0);  // end of file

  r = call(0x4201, nullptr, uint16_t(h), 0xFFFF, 0xFFFB);  // -5 from here
  EXPECT_EQ(r.ax, 6);
  r = call(0x4202, nullptr, uint16_t(h), 0, 0);
  EXPECT_EQ(r.ax, 11);
  r = call(0x4200, nullptr, uint16_t(h), 0xFFFF, 0xFFFF);  // before the start
  EXPECT_TRUE(r.cf);
  EXPECT_EQ(r.ax, 0x19);
  r = call(0x4203, nullptr, uint16_t(h));
  EXPECT_EQ(r.ax, 1);

  r = call(0x4200, nullptr, uint16_t(h), 0, 5);
  r = call(0x4000, "", uint16_t(h), 0);  // a write of 0 bytes cuts the file here
  EXPECT_FALSE(r.cf);
  EXPECT_FALSE(call(0x3E00, nullptr, uint16_t(h)).cf);
  EXPECT_EQ(read_file(c() / "QX.DAT"), "hello");

  r = call(0x3E00, nullptr, uint16_t(h));  // closed already
  EXPECT_TRUE(r.cf);
  EXPECT_EQ(r.ax, 6);
}

TEST_F(Handles, OpenErrors) {
  write_file(c() / "ro.txt", "data");
  fs::create_directories(c() / "SUB");
  EXPECT_EQ(open("C:\\NONE.TXT", 0), -2);
  EXPECT_EQ(open("C:\\NODIR\\NONE.TXT", 0), -3);
  EXPECT_EQ(open("C:\\RO.TXT", 3), -0x0C);
  EXPECT_EQ(open("C:\\SUB", 0), -5);
  EXPECT_EQ(create("C:\\SUB"), -5);
  EXPECT_EQ(call(0x3C00, "C:\\LABEL", 0, 0x08).ax, 5);

  int h = open("C:\\ro.txt", 0);  // read only
  ASSERT_GE(h, 5);
  pc::Regs r = call(0x4000, "x", uint16_t(h), 1);
  EXPECT_TRUE(r.cf);
  EXPECT_EQ(r.ax, 5);
  int w = open("c:\\RO.TXT", 1);  // write only
  char b[4];
  r = call(0x3F00, b, uint16_t(w), 4);
  EXPECT_TRUE(r.cf);
  EXPECT_EQ(r.ax, 5);
  EXPECT_EQ(call(0x3F00, b, 19, 4).ax, 6);
  EXPECT_EQ(call(0x3F00, b, 20, 4).ax, 6);
  EXPECT_EQ(call(0x6C00).ax, 1);  // not offered
  EXPECT_EQ(read_file(c() / "ro.txt"), "data");
}

TEST_F(Handles, TableOfTwentyLowestFreeFirst) {
  write_file(c() / "F.TXT", "f");
  std::vector<int> got;
  for (int i = 0; i < 15; ++i) got.push_back(open("F.TXT", 0));
  EXPECT_EQ(got.front(), 5);
  EXPECT_EQ(got.back(), 19);
  EXPECT_EQ(open("F.TXT", 0), -4);
  call(0x3E00, nullptr, 9);
  EXPECT_EQ(open("F.TXT", 0), 9);
}

TEST_F(Handles, DuplicatesSharePosition) {
  write_file(c() / "F.TXT", "abcdef");
  int h = open("F.TXT", 2);
  pc::Regs r = call(0x4500, nullptr, uint16_t(h));
  ASSERT_FALSE(r.cf);
  int d = r.ax;
  char b[4] = {};
  call(0x3F00, b, uint16_t(h), 2);
  call(0x3F00, b, uint16_t(d), 2);
  EXPECT_STREQ(b, "cd");
  call(0x3E00, nullptr, uint16_t(h));
  EXPECT_EQ(call(0x3F00, b, uint16_t(d), 2).ax, 2);        // the file stays open for the duplicate
  EXPECT_FALSE(call(0x4600, nullptr, uint16_t(d), 1).cf);  // standard output into the file
  EXPECT_EQ(dos().host_fd(1), dos().host_fd(d));
  EXPECT_EQ(call(0x4600, nullptr, uint16_t(d), 20).ax, 6);
}

TEST_F(Handles, StandardHandles) {
  pc::Regs r = call(0x4000, "oops\n", 2, 5);
  EXPECT_FALSE(r.cf);
  EXPECT_EQ(r.ax, 5);
  EXPECT_EQ(machine().runtime().stderr_text(), "oops\n");
  r = call(0x4400, nullptr, 0);
  EXPECT_EQ(r.dx & 0x80, 0x80);  // a device
  char b[4];
  EXPECT_EQ(call(0x3F00, b, 0, 4).ax, 0);
}

TEST_F(Handles, DeleteRenameDirectories) {
  write_file(c() / "old.txt", "1");
  write_file(c() / "TAKEN.TXT", "2");
  write_file(a() / "FLOPPY.TXT", "3");
  struct Case {
    uint16_t ax;
    const char* from;
    const char* to;
    uint16_t error;  // 0: succeeds
  };
  const Case cases[] = {
      {0x5600, "C:\\OLD.TXT", "C:\\TAKEN.TXT", 5},  // target exists: DOS refuses
      {0x5600, "C:\\NONE.TXT", "C:\\X.TXT", 2},
      {0x5600, "A:\\FLOPPY.TXT", "C:\\FLOPPY.TXT", 0x11},
      {0x5600, "C:\\OLD.TXT", "C:\\NODIR\\X.TXT", 3},
      {0x5600, "C:\\OLD.TXT", "c:\\new.txt", 0},
      {0x4100, "C:\\OLD.TXT", nullptr, 2},
      {0x4100, "C:\\NEW.TXT", nullptr, 0},
      {0x3900, "C:\\qx2740", nullptr, 0},
      {0x3900, "C:\\QX2740", nullptr, 5},  // exists already
      {0x3900, "C:\\NODIR\\QX", nullptr, 3},
      {0x4100, "C:\\QX2740", nullptr, 5},  // a directory is not deleted as a file
      {0x3A00, "C:\\TAKEN.TXT", nullptr, 3},
      {0x3A00, "C:\\", nullptr, 5},
  };
  for (const Case& k : cases) {
    pc::Regs r = call(k.ax, k.from, 0, 0, 0, k.to);
    EXPECT_EQ(r.cf, k.error != 0) << std::hex << k.ax << " " << k.from;
    if (k.error) {
      EXPECT_EQ(r.ax, k.error) << std::hex << k.ax << " " << k.from;
    }
  }
  EXPECT_EQ(read_file(c() / "TAKEN.TXT"), "2");
  EXPECT_FALSE(fs::exists(c() / "NEW.TXT"));
  EXPECT_TRUE(fs::is_directory(c() / "QX2740"));  // new names in upper case
  EXPECT_TRUE(fs::exists(a() / "FLOPPY.TXT"));

  write_file(c() / "QX2740" / "F", "");
  EXPECT_EQ(call(0x3A00, "C:\\QX2740").ax, 5);  // not empty
  fs::remove(c() / "QX2740" / "F");
  EXPECT_FALSE(call(0x3B00, "C:\\QX2740").cf);
  EXPECT_EQ(call(0x3A00, "C:\\QX2740").ax, 0x10);  // the current directory
  EXPECT_FALSE(call(0x3B00, "\\").cf);
  EXPECT_FALSE(call(0x3A00, "C:\\QX2740").cf);
  EXPECT_FALSE(fs::exists(c() / "QX2740"));
}

TEST_F(Handles, Attributes) {
  write_file(c() / "F.TXT", "");
  fs::create_directories(c() / "D");
  EXPECT_EQ(call(0x4300, "F.TXT").cx, 0x20);
  EXPECT_EQ(call(0x4300, "D").cx, 0x10);
  EXPECT_EQ(call(0x4300, "NONE").ax, 2);
  EXPECT_FALSE(call(0x4301, "F.TXT", 0, 0x01).cf);
  EXPECT_EQ(call(0x4300, "F.TXT").cx, 0x21);  // also for root (test_dos_read_only.cpp)
}

TEST_F(Handles, FileInformationWord) {
  write_file(a() / "F.TXT", "");
  int h = open("A:\\F.TXT", 2);
  pc::Regs r = call(0x4400, nullptr, uint16_t(h));
  EXPECT_FALSE(r.cf);
  EXPECT_EQ(r.dx, 0x40);  // drive A:, not written
  call(0x4000, "x", uint16_t(h), 1);
  EXPECT_EQ(call(0x4400, nullptr, uint16_t(h)).dx, 0x00);
  char b[2];
  EXPECT_EQ(call(0x4402, b, uint16_t(h), 2).ax, 1);  // control data: devices only
  EXPECT_EQ(call(0x4403, b, uint16_t(h), 2).ax, 1);
  EXPECT_EQ(call(0x4401, nullptr, uint16_t(h), 0, 0x20).ax, 1);
}

TEST_F(Handles, FindFirstNext) {
  write_file(a() / "inkdesk.zip", "PK12345");
  write_file(a() / "READ.ME", "");
  write_file(a() / "verylongname.zip", "");  // DOS cannot spell it: unseen
  fs::create_directories(a() / "DISK");
  uint8_t dta[43];
  call(0x1A00, dta);
  auto names = [&](const char* pattern, uint16_t attr) {
    std::string out;
    for (pc::Regs r = call(0x4E00, pattern, 0, attr); !r.cf; r = call(0x4F00))
      out += std::string(reinterpret_cast<char*>(dta + 0x1E)) + " ";
    return out;
  };
  EXPECT_EQ(names("A:\\*.ZIP", 0), "INKDESK.ZIP ");
  EXPECT_EQ(dta[0x15], 0x20);
  EXPECT_EQ(dta[0x1A], 7);  // size, low byte first
  EXPECT_EQ(names("A:*.*", 0), "INKDESK.ZIP READ.ME ");
  EXPECT_EQ(names("A:\\*.*", 0x10), "DISK INKDESK.ZIP READ.ME ");
  EXPECT_EQ(names("A:\\IN?DESK.*", 0), "INKDESK.ZIP ");
  EXPECT_EQ(call(0x4E00, "A:\\NONE.*").ax, 2);
  EXPECT_EQ(call(0x4E00, "A:\\NODIR\\*.*").ax, 3);
  EXPECT_EQ(call(0x4F00).ax, 0x12);
}

// A device that records what it was given.
struct Log {
  int opens = 0, closes = 0;
  std::string written, control;
  uint16_t info = 0;
};

class FakeDevice : public pc::DeviceHandle {
 public:
  explicit FakeDevice(Log& log) : log_(log) { ++log_.opens; }
  ~FakeDevice() override { ++log_.closes; }
  int read(uint8_t* buf, size_t n) override {
    if (fail_) return -1;
    size_t k = std::min<size_t>(n, 3);
    std::memcpy(buf, "abc", k);
    return int(k);
  }
  int write(const uint8_t* buf, size_t n) override {
    log_.written.append(reinterpret_cast<const char*>(buf), n);
    return int(n);
  }
  bool set_info(uint16_t info) override {
    log_.info = info;
    return DeviceHandle::set_info(info);
  }
  int ioctl_read(uint8_t* buf, size_t n) override {
    if (n != 2) return -1;
    buf[0] = 0x00;
    buf[1] = 0x80;
    fail_ = true;  // the next read fails, to show the carry
    return 2;
  }
  int ioctl_write(const uint8_t* buf, size_t n) override {
    log_.control.append(reinterpret_cast<const char*>(buf), n);
    return int(n);
  }

 private:
  Log& log_;
  bool fail_ = false;
};

TEST_F(Handles, DevicesByNameAnywhere) {
  Log log;
  dos().add_device("BIDI1", [&log] { return std::make_unique<FakeDevice>(log); });
  dos().add_device("BIDI2", [] { return std::unique_ptr<pc::DeviceHandle>(); });
  EXPECT_TRUE(dos().has_device("bidi1"));
  EXPECT_FALSE(dos().has_device("BIDI3"));

  const char* names[] = {"BIDI1",   "bidi1",       "c:\\bidi1", "C:\\NO\\SUCH\\DIR\\Bidi1",
                         "Q:BIDI1", "\\BIDI1.DAT", "BIDI1   "};
  for (const char* n : names) {
    int h = open(n, 2);
    EXPECT_GE(h, 5) << n;
    call(0x3E00, nullptr, uint16_t(h));
  }
  EXPECT_EQ(log.opens, 7);
  EXPECT_EQ(log.closes, 7);
  EXPECT_EQ(open("BIDI2", 2), -5);  // the factory refused
  EXPECT_EQ(open("BIDI3", 2), -2);
  EXPECT_FALSE(fs::exists(c() / "BIDI1"));

  int h = open("BIDI1", 2);
  pc::Regs r = call(0x4400, nullptr, uint16_t(h));
  EXPECT_EQ(r.dx, 0x80C0);
  EXPECT_FALSE(call(0x4401, nullptr, uint16_t(h), 0, uint16_t((r.dx & 0xFF) | 0x20)).cf);
  EXPECT_EQ(log.info, 0xE0);
  EXPECT_EQ(call(0x4400, nullptr, uint16_t(h)).dx, 0xE0);
  uint8_t tmo[6] = {0, 0, 0x0E, 0x01, 0x2A, 0x03};
  r = call(0x4403, tmo, uint16_t(h), 6);
  EXPECT_EQ(r.ax, 6);
  EXPECT_EQ(log.control, std::string(reinterpret_cast<char*>(tmo), 6));
  EXPECT_EQ(call(0x4000, "\xA5\x00\x01", uint16_t(h), 3).ax, 3);
  EXPECT_EQ(log.written, std::string("\xA5\x00\x01", 3));
  char b[8] = {};
  EXPECT_EQ(call(0x3F00, b, uint16_t(h), 8).ax, 3);
  EXPECT_STREQ(b, "abc");
  uint8_t st[2];
  EXPECT_EQ(call(0x4402, st, uint16_t(h), 2).ax, 2);
  EXPECT_EQ(st[1], 0x80);
  r = call(0x3F00, b, uint16_t(h), 8);
  EXPECT_TRUE(r.cf);
  r = call(0x4402, st, uint16_t(h), 1);
  EXPECT_TRUE(r.cf);
  EXPECT_EQ(call(0x4200, nullptr, uint16_t(h)).ax, 0);  // a device has no position

  EXPECT_EQ(call(0x4100, "BIDI1").ax, 5);
  int h2 = open("BIDI1", 2);  // each open has its own handle object
  EXPECT_EQ(log.opens, 9);
  call(0x3E00, nullptr, uint16_t(h));
  call(0x3E00, nullptr, uint16_t(h2));
  EXPECT_EQ(log.closes, 9);
}

}  // namespace
}  // namespace dostest
