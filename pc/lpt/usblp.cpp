#include "pc/lpt/usblp.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/ioctl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace pc {

namespace {

constexpr unsigned long kLpGetStatus = 0x060b;
constexpr int kPaperOut = 0x20, kSelected = 0x10, kNotError = 0x08;
constexpr size_t kIdMax = 1024;  // the kernel's own device ID buffer
constexpr int kDrainMs = 5000;   // closing kills unfinished writes: wait for them first
constexpr int kWriteWaitMs = 1000;

int system_open(const char* path, int flags) {
  return ::open(path, flags);
}

void real_pause(unsigned ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class UsblpEndpoint final : public Endpoint {
 public:
  UsblpEndpoint(std::string device, const UsblpSystem& system)
      : device_(std::move(device)),
        open_(system.open ? system.open : system_open),
        pause_(system.pause ? system.pause : real_pause) {}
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
    return busy_;
  }

  void channel_close() override {
    busy_ = false;
    if (fd_ < 0) return;
    pollfd p{fd_, POLLOUT, 0};
    ::poll(&p, 1, kDrainMs);
    ::close(fd_);
    fd_ = -1;
  }

  uint16_t channel_status() override {
    if (busy_) return kChannelBusy;
    if (fd_ < 0) return kChannelPortError;
    int st = 0;
    if (!lp_status(&st)) return kChannelPortError;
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
    if (::ioctl(fd_, usblp_ioc_get_device_id(kIdMax), reply) < 0) {
      failed();
      return 0;
    }
    size_t n = std::min(usblp_id_bytes(reply, kIdMax), max);
    std::copy(reply, reply + n, buf);
    return int(n);
  }

  std::string link_problem() const override { return problem_; }

 private:
  std::string device_;
  int (*open_)(const char*, int);
  void (*pause_)(unsigned);
  int fd_ = -1;
  bool busy_ = false;
  std::string problem_;  // the last failed system call's, until the device opens again

  // Keeps errno's reason, with the device it is about.
  void failed() { problem_ = device_ + ": " + std::strerror(errno); }

  bool lp_status(int* st) {
    if (::ioctl(fd_, kLpGetStatus, st) == 0) return true;
    failed();
    return false;
  }

  // Opens the device for one BIOS call when no exchange holds it open.
  struct Session {
    UsblpEndpoint& e;
    bool mine;
    bool busy;
    explicit Session(UsblpEndpoint& ep) : e(ep), mine(ep.fd_ < 0 && !ep.busy_) {
      if (mine) e.channel_open();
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
  if (!(lp_status & kSelected) && !(lp_status & kPaperOut)) return kChannelNotReady;
  return data_waiting ? kChannelData : kChannelReady;
}

size_t usblp_id_bytes(const uint8_t* reply, size_t n) {
  if (n < 2) return 0;
  size_t len = size_t(reply[0]) << 8 | reply[1];
  return len < 2 ? 0 : std::min(len, n);
}

unsigned long usblp_ioc_get_device_id(size_t len) {
  return _IOC(_IOC_READ, 'P', 1, len);
}

}  // namespace pc
