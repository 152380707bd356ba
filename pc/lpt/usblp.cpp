#include "pc/lpt/usblp.h"

#include <errno.h>
#include <fcntl.h>
#include <glob.h>
#include <linux/ioctl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "util/places.h"

namespace pc {

namespace {

constexpr unsigned long kLpGetStatus = 0x060b;
constexpr int kPaperOut = 0x20, kSelected = 0x10, kNotError = 0x08;
constexpr size_t kIdMax = 1024;  // the kernel's own device ID buffer
constexpr int kDrainMs = 5000;   // closing kills unfinished writes: wait for them first
constexpr int kWriteWaitMs = 1000;

constexpr unsigned kLockPauseMs = 50;
constexpr const char* kAuto = "auto";

int system_open(const char* path, int flags) {
  return ::open(path, flags);
}

void real_pause(unsigned ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int system_ioctl(int fd, unsigned long request, void* arg) {
  return ::ioctl(fd, request, arg);
}

std::vector<std::string> usb_printers() {
  std::vector<std::string> found;
  glob_t g{};
  if (::glob("/dev/usb/lp*", 0, nullptr, &g) == 0)
    for (size_t i = 0; i < g.gl_pathc; ++i) found.emplace_back(g.gl_pathv[i]);
  ::globfree(&g);
  return found;
}

// The lock folder every user may write in: programs of several users share a printer.
// INKPC_LOCK_DIR names another (the tests keep theirs in the build folder).
std::string lock_folder(const char* chosen) {
  if (chosen) return chosen;
  if (const char* dir = std::getenv("INKPC_LOCK_DIR"); dir && *dir) return dir;
  if (::access("/run/lock", W_OK) == 0) return "/run/lock";
  if (std::string run = util::runtime_folder(); !run.empty()) return run;
  return "/tmp";
}

std::string base_name(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An advisory lock on a file named for the device, held from an exchange's open to its close.
class ExchangeLock {
 public:
  ExchangeLock(std::string folder, void (*pause)(unsigned))
      : folder_(std::move(folder)), pause_(pause) {}
  ~ExchangeLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  ExchangeLock(const ExchangeLock&) = delete;
  ExchangeLock& operator=(const ExchangeLock&) = delete;

  // False when another program held it all the time it was waited for. A lock file that
  // cannot be made leaves the device's own one-open rule to keep programs apart.
  bool take(const std::string& device) {
    if (!open_for(device)) return true;
    for (unsigned waited = 0;; waited += kLockPauseMs) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return held_ = true;
      if (errno != EWOULDBLOCK && errno != EINTR) return true;
      if (waited >= kUsblpLockWaitMs) return false;
      pause_(kLockPauseMs);
    }
  }
  void give_back() {
    if (held_) ::flock(fd_, LOCK_UN);
    held_ = false;
  }

 private:
  bool open_for(const std::string& device) {
    const std::string path = folder_ + "/inkdesk-" + base_name(device) + ".lock";
    if (fd_ >= 0 && path == path_) return true;
    if (fd_ >= 0) ::close(fd_);
    path_ = path;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd_ < 0) return false;
    ::fchmod(fd_, 0666);  // whoever made it, every user's programs take it
    return true;
  }

  std::string folder_, path_;
  void (*pause_)(unsigned);
  int fd_ = -1;
  bool held_ = false;
};

class UsblpEndpoint final : public Endpoint {
 public:
  UsblpEndpoint(std::string device, const UsblpSystem& system)
      : auto_(device == kAuto),
        device_(auto_ ? std::string() : std::move(device)),
        open_(system.open ? system.open : system_open),
        ioctl_(system.ioctl ? system.ioctl : system_ioctl),
        pause_(system.pause ? system.pause : real_pause),
        devices_(system.devices ? system.devices : usb_printers),
        lock_(lock_folder(system.lock_dir), pause_) {}
  ~UsblpEndpoint() override { channel_close(); }

  uint8_t status_register() override {
    Session s(*this);
    if (s.busy) return 0x58;  // another program prints: busy, selected
    if (fd_ < 0) return kRegisterFault;
    int st = 0;
    if (!lp_status(&st)) return kRegisterFault;
    return usblp_status_register(st);
  }

  void put_byte(uint8_t b) override {
    Session s(*this);
    if (fd_ >= 0) write_all(&b, 1);
  }

  bool channel_open() override {
    if (fd_ >= 0 || busy_) return true;
    if (!find_device()) return false;
    if (!lock_.take(device_)) {
      // Another of the project's programs is in an exchange with the printer all this time.
      busy_ = true;
      problem_ = device_ + ": another program is using the printer";
      return true;
    }
    if (open_device()) return true;
    lock_.give_back();
    return busy_;
  }

  void channel_close() override {
    busy_ = false;
    lock_.give_back();
    if (fd_ < 0) return;
    pollfd p{fd_, POLLOUT, 0};
    ::poll(&p, 1, kDrainMs);
    ::close(fd_);
    fd_ = -1;
    // A device that failed is looked for again before the next exchange.
    if (auto_ && !problem_.empty()) device_.clear();
  }

  uint16_t channel_status() override {
    if (busy_) return util::kChannelBusy;
    if (fd_ < 0) return util::kChannelPortError;
    int st = 0;
    if (!lp_status(&st)) return util::kChannelPortError;
    pollfd p{fd_, POLLIN, 0};
    bool waiting = ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
    return usblp_channel_status(st, waiting);
  }

  int channel_write(const uint8_t* data, size_t n) override {
    return fd_ < 0 ? 0 : write_all(data, n);
  }

  int channel_read(uint8_t* buf, size_t max) override {
    if (fd_ < 0 || max == 0) return 0;
    ssize_t got = ::read(fd_, buf, max);
    // Nothing to read is no failure on a device opened without blocking.
    if (got < 0 && errno != EAGAIN && errno != EINTR) failed();
    return got > 0 ? int(got) : 0;
  }

  int device_id(uint8_t* buf, size_t max) override {
    if (fd_ < 0 || max == 0) return 0;
    uint8_t reply[kIdMax] = {};
    if (!read_id(fd_, reply)) {
      failed();
      return 0;
    }
    size_t n = std::min(usblp_id_bytes(reply, kIdMax), max);
    std::copy(reply, reply + n, buf);
    return int(n);
  }

  std::string link_problem() const override { return problem_; }

 private:
  bool auto_;
  std::string device_;  // "" while "auto" has found none
  int (*open_)(const char*, int);
  int (*ioctl_)(int, unsigned long, void*);
  void (*pause_)(unsigned);
  std::vector<std::string> (*devices_)();
  ExchangeLock lock_;
  int fd_ = -1;
  bool busy_ = false;
  std::string problem_;  // the last failed system call's, until the device opens again

  // Keeps errno's reason, with the device it is about.
  void failed() { problem_ = device_ + ": " + std::strerror(errno); }

  bool lp_status(int* st) {
    if (ioctl_(fd_, kLpGetStatus, st) == 0) return true;
    failed();
    return false;
  }

  bool read_id(int fd, uint8_t (&reply)[kIdMax]) {
    return ioctl_(fd, usblp_ioc_get_device_id(kIdMax), reply) >= 0;
  }

  // Opens device_, trying a busy one again a few times; false (busy_ said) when it would not.
  bool open_device() {
    for (int i = 1;; ++i) {
      fd_ = open_(device_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      if (fd_ >= 0) {
        problem_.clear();
        return true;
      }
      if (errno != EBUSY || i == kUsblpBusyTries) break;
      pause_(kUsblpBusyPauseMs);
    }
    // Still EBUSY: another program keeps the printer; the exchange sees the busy status.
    busy_ = errno == EBUSY;
    failed();
    return false;
  }

  // For "auto": the first device whose ID names the model. A device that is busy or refuses
  // cannot say; when no device names the model, the reason says what stood in the way.
  bool find_device() {
    if (!auto_ || !device_.empty()) return true;
    std::string in_the_way;
    for (const std::string& d : devices_()) {
      const int fd = open_(d.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) {
        in_the_way += "; " + d + ": " + std::strerror(errno);
        continue;
      }
      uint8_t reply[kIdMax] = {};
      const size_t n = read_id(fd, reply) ? usblp_id_bytes(reply, kIdMax) : 0;
      const bool ours = n > 2 && usblp_id_names_model(std::string_view(
                                     reinterpret_cast<const char*>(reply) + 2, n - 2));
      ::close(fd);
      if (ours) {
        device_ = d;
        return true;
      }
    }
    problem_ =
        "no printer: no USB printer device names the " + std::string(kUsblpModel) + in_the_way;
    return false;
  }

  // Opens the device for one BIOS call when no exchange holds it open. The exchange lock is not
  // taken: while another program's exchange holds the printer open, the device itself is busy.
  struct Session {
    UsblpEndpoint& e;
    bool mine;
    bool busy;
    explicit Session(UsblpEndpoint& ep) : e(ep), mine(ep.fd_ < 0 && !ep.busy_) {
      if (mine && e.find_device()) e.open_device();
      busy = e.busy_;
    }
    ~Session() {
      if (mine) e.channel_close();
    }
  };

  int write_all(const uint8_t* data, size_t n) {
    size_t done = 0;
    while (done < n) {
      ssize_t put = ::write(fd_, data + done, n - done);
      if (put > 0) {
        done += size_t(put);
        continue;
      }
      if (put < 0 && errno == EINTR) continue;
      if (put < 0 && errno != EAGAIN) {
        failed();
        break;
      }
      pollfd p{fd_, POLLOUT, 0};
      if (::poll(&p, 1, kWriteWaitMs) <= 0) {
        problem_ = device_ + ": the printer took no data for a second";
        break;
      }
    }
    return int(done);
  }
};

}  // namespace

std::unique_ptr<Endpoint> make_usblp_endpoint(const std::string& device,
                                              const UsblpSystem& system) {
  return std::make_unique<UsblpEndpoint>(device, system);
}

uint8_t usblp_status_register(int lp_status) {
  bool paper_out = lp_status & kPaperOut;
  bool selected = lp_status & kSelected;
  // A parallel printer signals an error along with paper out.
  bool error = paper_out || !(lp_status & kNotError);
  uint8_t reg = 0x40;  // nACK idle
  if (paper_out) reg |= 0x20;
  if (selected) reg |= 0x10;
  if (!error) reg |= 0x08;
  if (selected && !error) reg |= 0x80;  // ready to take data
  return reg;
}

uint16_t usblp_channel_status(int lp_status, bool data_waiting) {
  // Paper out and printer errors come as status packets over a working channel; only a
  // printer that is not selected cannot take part in an exchange.
  if (!(lp_status & kSelected) && !(lp_status & kPaperOut)) return util::kChannelNotReady;
  return data_waiting ? util::kChannelData4 : util::kChannelReady;
}

size_t usblp_id_bytes(const uint8_t* reply, size_t n) {
  if (n < 2) return 0;
  size_t len = size_t(reply[0]) << 8 | reply[1];
  return len < 2 ? 0 : std::min(len, n);
}

bool usblp_id_names_model(std::string_view id) {
  // Fields "KEY:value;", the keys in any case.
  while (!id.empty()) {
    const size_t end = std::min(id.find(';'), id.size());
    const std::string_view field = id.substr(0, end);
    id.remove_prefix(std::min(end + 1, id.size()));
    const size_t colon = field.find(':');
    if (colon == std::string_view::npos) continue;
    std::string key(field.substr(0, colon));
    for (char& c : key) c = char(std::toupper(static_cast<unsigned char>(c)));
    if ((key == "MDL" || key == "MODEL") && field.substr(colon + 1) == kUsblpModel) return true;
  }
  return false;
}

unsigned long usblp_ioc_get_device_id(size_t len) {
  return _IOC(_IOC_READ, 'P', 1, len);
}

}  // namespace pc
