// PORTLINK.SYS: when CONFIG.SYS loads it, and its devices "BIDI1".."BIDI3" as the DOS transport
// drives them through interrupt 21h.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "pc/dos/dos.h"
#include "pc/lpt/bidi.h"
#include "pc/lpt/endpoint.h"
#include "pc/lpt/lpt.h"
#include "pc/machine.h"
#include "pc/trace.h"

namespace {

namespace fs = std::filesystem;

// A C: drive folder with a CONFIG.SYS and, unless told otherwise, the driver file.
struct Disk {
  std::string dir;
  explicit Disk(const std::string& config, bool driver_file = true) {
    std::string t = (fs::temp_directory_path() / "bidi_XXXXXX").string();
    dir = mkdtemp(t.data()) ? t : "";
    fs::create_directories(dir + "/QX2740");
    std::ofstream(dir + "/CONFIG.SYS", std::ios::binary) << config;
    if (driver_file) std::ofstream(dir + "/QX2740/PORTLINK.SYS") << "driver";
  }
  ~Disk() { fs::remove_all(dir); }
  pc::Settings settings(const std::string& extra = "") const {
    return pc::Settings::parse(
        "[lpt1]\nendpoint = sim\n[clock]\nmode = virtual\n[drive.C]\npath = " + dir + "\n" + extra);
  }
};

const char* kConfig = "FILES=20\r\nDEVICE=C:\\QX2740\\PORTLINK.SYS\r\n";

// The DOS transport's calls, as the panel makes them.
struct Dos {
  bool ok = true;
  uint16_t call(uint16_t ax, uint16_t bx, uint16_t cx, void* data, uint16_t dx = 0) {
    pc::Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    pc::int21(r, data);
    ok = !r.cf;
    return ax == 0x4400 ? r.dx : r.ax;
  }
  int open(const char* name) {
    uint16_t h = call(0x3D02, 0, 0, const_cast<char*>(name));
    return ok ? h : -1;
  }
  uint16_t status(int h) {
    uint8_t w[2] = {};
    call(0x4402, uint16_t(h), 2, w);
    return uint16_t(w[0] | w[1] << 8);
  }
  bool function(int h, uint16_t code) {
    uint8_t w[2] = {uint8_t(code), uint8_t(code >> 8)};
    return call(0x4403, uint16_t(h), 2, w) == 2 && ok;
  }
  int read(int h, uint8_t* buf, uint16_t n) { return call(0x3F00, uint16_t(h), n, buf); }
  int write(int h, const uint8_t* buf, uint16_t n) {
    return call(0x4000, uint16_t(h), n, const_cast<uint8_t*>(buf));
  }
  void close(int h) { call(0x3E00, uint16_t(h), 0, nullptr); }
};

TEST(BidiDriver, ConfigLineVariants) {
  struct Case {
    const char* text;
    const char* path;
  } cases[] = {
      {"DEVICE=C:\\QX2740\\PORTLINK.SYS", "C:\\QX2740\\PORTLINK.SYS"},
      {"device = c:\\qx2740\\portlink.sys /p:1\r\n", "c:\\qx2740\\portlink.sys"},
      {"  DeviceHigh=C:\\QX2740\\PortLink.Sys", "C:\\QX2740\\PortLink.Sys"},
      {"DEVICEHIGH /L:1,12048 = D:\\DRV\\PORTLINK.SYS", "D:\\DRV\\PORTLINK.SYS"},
      {"DEVICE?=PORTLINK.SYS", "PORTLINK.SYS"},
      {"FILES=20\nDEVICE=C:\\DOS\\HIMEM.SYS\nDEVICE=C:\\X\\PORTLINK.SYS\n", "C:\\X\\PORTLINK.SYS"},
      {"REM DEVICE=C:\\QX2740\\PORTLINK.SYS", ""},
      {"INSTALL=C:\\QX2740\\PORTLINK.SYS", ""},
      {"DEVICES=C:\\QX2740\\PORTLINK.SYS", ""},
      {"DEVICE=C:\\QX2740\\PORTLINK.SYS.OLD", ""},
      {"DEVICE=C:\\QX2740\\NOTPORTLINK.SYS", ""},
      {"\x1A\nDEVICE=C:\\QX2740\\PORTLINK.SYS", ""},
      {"DEVICE C:\\QX2740\\PORTLINK.SYS", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(pc::portlink_line_path(c.text), c.path) << c.text;
}

TEST(BidiDriver, LoadedOnlyWithTheLineAndTheFile) {
  struct Case {
    const char* config;
    bool file;
    bool loaded;
  } cases[] = {
      {kConfig, true, true},
      {"DEVICEHIGH = \\QX2740\\portlink.sys", true, true},
      {"FILES=20\r\n", true, false},
      {kConfig, false, false},
      {"DEVICE=C:\\OTHER\\PORTLINK.SYS", true, false},
  };
  for (const Case& c : cases) {
    Disk disk(c.config, c.file);
    pc::Machine m(disk.settings());
    EXPECT_EQ(m.lpt().driver_loaded(), c.loaded) << c.config;
    for (const char* name : {"BIDI1", "BIDI2", "BIDI3"})
      EXPECT_EQ(m.dos().has_device(name), c.loaded) << c.config << name;
  }
  pc::Machine bare(pc::Settings::parse("[clock]\nmode = virtual\n"));
  EXPECT_FALSE(bare.lpt().driver_loaded());
}

TEST(BidiDriver, ConnectIoctlWords) {
  Disk disk(kConfig);
  pc::Machine m(disk.settings());
  pc::CurrentMachine use(m);
  Dos dos;
  int h = dos.open("BIDI1");
  ASSERT_GT(h, 4);
  uint16_t info = dos.call(0x4400, uint16_t(h), 0, nullptr);
  ASSERT_TRUE(dos.ok);
  EXPECT_EQ(info & 0x80, 0x80);
  dos.call(0x4401, uint16_t(h), 0, nullptr, uint16_t((info & 0xFF) | 0x20));
  ASSERT_TRUE(dos.ok);
  EXPECT_EQ(dos.call(0x4400, uint16_t(h), 0, nullptr) & 0x20, 0x20);
  // The printer has just powered on: its restart packet waits.
  EXPECT_EQ(dos.status(h), 0x8002);
  uint8_t t[6] = {0, 0, 0x0E, 0x01, 0x2A, 0x03};  // 0, 270, 810
  EXPECT_EQ(dos.call(0x4403, uint16_t(h), 6, t), 6);
  auto to = m.lpt().timeouts(1);
  EXPECT_TRUE(to.set);
  EXPECT_EQ(to.first, 270);
  EXPECT_EQ(to.second, 810);
  // Other control data is refused as a failed call.
  uint8_t odd[3] = {};
  for (uint16_t n : {0, 1, 3, 4}) {
    dos.call(0x4403, uint16_t(h), n, odd);
    EXPECT_FALSE(dos.ok) << n;
  }
  EXPECT_FALSE(dos.function(h, 2));
  dos.call(0x4402, uint16_t(h), 1, odd);
  EXPECT_FALSE(dos.ok);
  dos.close(h);
  EXPECT_TRUE(dos.ok);
}

TEST(BidiDriver, ExchangeWithTheSimulatedPrinter) {
  Disk disk(kConfig);
  pc::Machine m(disk.settings("[sim]\ncartridge = colour\n"));
  pc::CurrentMachine use(m);
  m.trace().keep_in_memory(true);
  Dos dos;
  int h = dos.open("C:\\QX2740\\BIDI1");
  ASSERT_GT(h, 4);
  uint8_t buf[200];
  // Device ID: function 1, with its length prefix.
  ASSERT_TRUE(dos.function(h, 1));
  int n = dos.read(h, buf, sizeof buf);
  ASSERT_GT(n, 2);
  EXPECT_EQ(buf[0] << 8 | buf[1], n);
  EXPECT_NE(std::string(reinterpret_cast<char*>(buf), size_t(n)).find("Color Tessavolen 2740"),
            std::string::npos);
  // Drain the restart packet, then the cartridge query and its reply.
  ASSERT_TRUE(dos.function(h, 0));
  while (dos.status(h) == 0x8002) ASSERT_GT(dos.read(h, buf, 100), 0);
  EXPECT_EQ(dos.status(h), 0x8000);
  const uint8_t query[] = {0xA5, 0x00, 0x03, 0x50, 0x04, 0x0A};
  EXPECT_EQ(dos.write(h, query, sizeof query), 6);
  EXPECT_EQ(dos.status(h), 0x8002);
  n = dos.read(h, buf, 100);
  ASSERT_GT(n, 5);
  EXPECT_EQ(buf[0], 0xA5);
  EXPECT_EQ(buf[3], 0x50);
  EXPECT_EQ(dos.status(h), 0x8000);
  // Nothing waits now: an empty read and an empty write are still transfers.
  EXPECT_EQ(dos.read(h, buf, 100), 0);
  EXPECT_EQ(dos.write(h, buf, 0), 0);
  dos.close(h);

  const std::string& t = m.trace().kept();
  EXPECT_NE(t.find("bidi1 read 00 "), std::string::npos) << t;
  EXPECT_NE(t.find("bidi1 write a5 00 03 50 04 0a\n"), std::string::npos) << t;
  EXPECT_NE(t.find("bidi1 read a5 "), std::string::npos) << t;
  EXPECT_NE(t.find(" bidi1 read\n"), std::string::npos) << t;
  EXPECT_NE(t.find(" bidi1 write\n"), std::string::npos) << t;
}

// Counts what the device asks of the endpoint.
struct Probe : pc::Endpoint {
  int opens = 0, closes = 0;
  bool can_open = true;
  uint16_t status = 0x8000;
  uint8_t status_register() override { return 0xD8; }
  void put_byte(uint8_t) override {}
  bool channel_open() override {
    ++opens;
    return can_open;
  }
  void channel_close() override { ++closes; }
  uint16_t channel_status() override { return status; }
  int channel_write(const uint8_t*, size_t n) override { return int(n); }
  int channel_read(uint8_t*, size_t) override { return 0; }
  int device_id(uint8_t*, size_t) override { return 0; }
};

TEST(BidiDriver, StatusWordsAndTheChannelLifetime) {
  Disk disk(kConfig);
  pc::Machine m(disk.settings());
  pc::CurrentMachine use(m);
  auto probe = std::make_shared<Probe>();
  m.lpt().set_endpoint(2, probe);
  Dos dos;
  for (uint16_t st : {0x8000, 0x8004, 0x8400, 0x8100}) {
    probe->status = st;
    int h = dos.open("BIDI2");
    ASSERT_GT(h, 4);
    EXPECT_EQ(dos.status(h), st);
    dos.close(h);
  }
  EXPECT_EQ(probe->opens, 4);
  EXPECT_EQ(probe->closes, 4);

  // A port that cannot be opened answers with the port error and is never closed.
  probe->can_open = false;
  int h = dos.open("BIDI2");
  EXPECT_EQ(dos.status(h), 0x1000);
  uint8_t b[4] = {1, 2, 3, 4};
  EXPECT_EQ(dos.write(h, b, 4), 0);
  dos.close(h);
  EXPECT_EQ(probe->closes, 4);

  // LPT3 has no port behind it, yet the driver has its device.
  h = dos.open("BIDI3");
  ASSERT_GT(h, 4);
  EXPECT_EQ(dos.status(h), 0x1000);
  dos.close(h);
}

TEST(BidiDriver, OpenHandleOutlivesTheMachinesPorts) {
  Disk disk(kConfig);
  auto probe = std::make_shared<Probe>();
  {
    pc::Machine m(disk.settings());
    pc::CurrentMachine use(m);
    m.lpt().set_endpoint(1, probe);
    Dos dos;
    ASSERT_GT(dos.open("BIDI1"), 4);
    // The machine goes away with the device still open.
  }
  EXPECT_EQ(probe->closes, 1);
}

}  // namespace
