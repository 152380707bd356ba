#pragma once
// A temporary folder per test with drive folders inside it, and a machine whose drives map there.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "pc/dos/dos.h"
#include "pc/machine.h"
#include "pc/runtime.h"
#include "pc/services.h"

namespace dostest {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    static std::atomic<int> n{0};
    // In memory where the machine has such a folder: the rewrites' commits to disk cost nothing.
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    path_ = base / ("inkdos-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline void write_file(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

inline std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Drive C: (and A:, removable) in a fresh temporary folder, machine made current.
class DosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(c());
    fs::create_directories(a());
    settings_ = pc::Settings::parse("[clock]\nmode = virtual\n[drive.C]\npath = " + c().string() +
                                    "\n[drive.A]\npath = " + a().string() + "\nremovable = yes\n");
    machine_ = std::make_unique<pc::Machine>(settings_);
    use_ = std::make_unique<pc::CurrentMachine>(*machine_);
    machine_->runtime().set_stderr_echo(false);
  }
  void TearDown() override {
    use_.reset();
    machine_.reset();
  }
  fs::path c() const { return tmp_.path() / "c"; }
  fs::path a() const { return tmp_.path() / "a"; }
  pc::Dos& dos() { return machine_->dos(); }
  pc::Machine& machine() { return *machine_; }

  // One interrupt 21h call; the carry flag and AX come back in the registers.
  pc::Regs call(uint16_t ax, const void* dsdx = nullptr, uint16_t bx = 0, uint16_t cx = 0,
                uint16_t dx = 0, const void* esdi = nullptr) {
    pc::Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    pc::int21(r, const_cast<void*>(dsdx), esdi);
    return r;
  }
  int open(const char* name, uint8_t mode) {
    pc::Regs r = call(uint16_t(0x3D00 | mode), name);
    return r.cf ? -int(r.ax) : int(r.ax);
  }
  int create(const char* name) {
    pc::Regs r = call(0x3C00, name);
    return r.cf ? -int(r.ax) : int(r.ax);
  }

  TempDir tmp_;
  pc::Settings settings_;
  std::unique_ptr<pc::Machine> machine_;
  std::unique_ptr<pc::CurrentMachine> use_;
};

}  // namespace dostest
