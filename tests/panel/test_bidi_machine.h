#pragma once
// A machine for the channel tests: a temporary folder as drive C: with the driver line in
// CONFIG.SYS and the driver file, LPT1 on the in-process simulated printer, the virtual clock.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "pc/dos/device.h"
#include "pc/lpt/lpt.h"
#include "pc/machine.h"
#include "pc/runtime.h"
#include "pc/trace.h"

namespace bidi_test {

constexpr const char* kDriverLine = "DEVICE=C:\\QX2740\\PORTLINK.SYS\r\n";

class TempDrive {
 public:
  TempDrive() {
    char name[] = "/tmp/inkdesk_bidi_XXXXXX";
    root_ = ::mkdtemp(name);
  }
  ~TempDrive() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;
  const std::filesystem::path& root() const { return root_; }
  void write(const std::string& rel, const std::string& bytes) const {
    std::filesystem::path p = root_ / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path root_;
};

// Boots a machine on the drive. config_sys nullptr leaves CONFIG.SYS out.
class Booted {
 public:
  Booted(const TempDrive& c, const std::string& extra_ini = "",
         const char* config_sys = kDriverLine, bool driver_file = true) {
    if (config_sys) c.write("CONFIG.SYS", config_sys);
    if (driver_file) c.write("QX2740/PORTLINK.SYS", "driver");
    pc::Settings s =
        pc::Settings::parse("[clock]\nmode = virtual\n[drive.C]\npath = " + c.root().string() +
                            "\n[lpt1]\nendpoint = sim\n" + extra_ini);
    m_ = std::make_unique<pc::Machine>(s);
    use_ = std::make_unique<pc::CurrentMachine>(*m_);
    m_->runtime().set_stderr_echo(false);
    m_->trace().keep_in_memory(true);
  }
  pc::Machine& m() { return *m_; }
  // A word command for the simulated printer; the reply text when it refused.
  std::string sim(const std::string& words) {
    std::string reply;
    return m_->lpt().control(words, &reply) ? "" : reply;
  }

 private:
  std::unique_ptr<pc::Machine> m_;
  std::unique_ptr<pc::CurrentMachine> use_;
};

// A device that records every call and answers from a script.
struct Script {
  std::vector<std::string> calls;
  std::vector<uint16_t> statuses = {0x8000};  // successive IOCTL status answers; the last repeats
  size_t next_status = 0;
  std::vector<std::string> reads;  // successive read answers, then nothing
  bool fail_timeouts = false;      // refuse the 6-byte control data of connect
  int write_limit = -1;            // takes at most this many bytes a write
  int opens = 0, closes = 0;
};

inline std::string hex(const uint8_t* b, size_t n) {
  std::string s;
  char t[4];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(t, sizeof t, " %02x", b[i]);
    s += t;
  }
  return s;
}

class ScriptedHandle final : public pc::DeviceHandle {
 public:
  explicit ScriptedHandle(Script& s) : s_(s) { ++s_.opens; }
  ~ScriptedHandle() override { ++s_.closes; }
  int read(uint8_t* buf, size_t n) override {
    s_.calls.push_back("read " + std::to_string(n));
    if (s_.reads.empty()) return 0;
    std::string r = s_.reads.front();
    s_.reads.erase(s_.reads.begin());
    std::memcpy(buf, r.data(), std::min(n, r.size()));
    return int(std::min(n, r.size()));
  }
  int write(const uint8_t*, size_t n) override {
    s_.calls.push_back("write " + std::to_string(n));
    return s_.write_limit >= 0 && size_t(s_.write_limit) < n ? s_.write_limit : int(n);
  }
  bool set_info(uint16_t info) override {
    char t[16];
    std::snprintf(t, sizeof t, "info %04x", info);
    s_.calls.push_back(t);
    return DeviceHandle::set_info(info);
  }
  int ioctl_read(uint8_t* buf, size_t n) override {
    s_.calls.push_back("status");
    size_t i = std::min(s_.next_status++, s_.statuses.size() - 1);
    buf[0] = uint8_t(s_.statuses[i]);
    buf[1] = uint8_t(s_.statuses[i] >> 8);
    return int(std::min<size_t>(n, 2));
  }
  int ioctl_write(const uint8_t* buf, size_t n) override {
    s_.calls.push_back("control" + hex(buf, n));
    return n == 6 && s_.fail_timeouts ? -1 : int(n);
  }

 private:
  Script& s_;
};

}  // namespace bidi_test
