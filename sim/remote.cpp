// A Printer that is a tessasim daemon on a Unix socket. A daemon that is gone, stops answering
// or refuses this client reads as a printer whose port has failed; the next call tries again.
// Each connection is a port of its own on the daemon's printer, and a new one starts as a port
// on a printer just switched on (its restart packet waits on the channel): a client whose
// connection was lost (the daemon restarted, or dropped it) reads that packet and starts its
// detection afresh. The exchange the new connection cut into fails as on a failed port.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "sim/printer.h"
#include "sim/unix_socket.h"
#include "sim/wire.h"

namespace sim {
namespace {

constexpr int kTimeoutMs = 2000;

class Remote final : public Printer {
 public:
  Remote(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  ~Remote() override { drop(); }

  uint8_t status_register() override {
    wire::Bytes r;
    if (call({wire::kStatusRegister}, &r) && r.size() == 1) return r[0];
    return 0x40;  // BIOS 0x08: nothing answers on the port
  }
  void forward(const uint8_t* data, size_t n) override {
    for (size_t done = 0; data && done < n;) {
      const size_t k = std::min(n - done, wire::kMaxData);
      wire::Bytes req{wire::kForward};
      req.insert(req.end(), data + done, data + done + k);
      wire::Bytes r;
      if (!call(req, &r)) return;
      done += k;
    }
  }
  bool channel_open() override {
    open_ = broken_ = false;
    wire::Bytes r;
    open_ = call({wire::kOpen}, &r) && r.size() == 1 && r[0] == 1;
    return open_;
  }
  void channel_close() override {
    wire::Bytes r;
    call({wire::kClose}, &r);
    open_ = broken_ = false;
  }
  uint16_t channel_status() override {
    wire::Bytes r;
    if (!broken_ && call({wire::kChannelStatus}, &r) && !broken_ && r.size() == 2)
      return static_cast<uint16_t>(r[0] << 8 | r[1]);
    return util::kChannelPortError;  // the daemon is gone: the port has failed
  }
  int channel_write(const uint8_t* data, size_t n) override {
    if (!data || broken_) return 0;
    n = std::min(n, wire::kMaxData);
    wire::Bytes req{wire::kWrite};
    req.insert(req.end(), data, data + n);
    wire::Bytes r;
    if (!call(req, &r) || broken_ || r.size() != 4) return 0;
    const size_t taken = static_cast<size_t>(r[0]) << 24 | r[1] << 16 | r[2] << 8 | r[3];
    return static_cast<int>(std::min(taken, n));
  }
  int channel_read(uint8_t* buf, size_t max) override { return fetch(wire::kRead, buf, max); }
  int device_id(uint8_t* buf, size_t max) override { return fetch(wire::kDeviceId, buf, max); }
  bool control(std::string_view words, std::string* reply) override {
    wire::Bytes req{wire::kControl};
    req.insert(req.end(), words.begin(), words.end());
    wire::Bytes r;
    if (words.size() > wire::kMaxData || !call(req, &r) || r.empty()) {
      if (reply) *reply = words.size() > wire::kMaxData ? "words too long" : error_;
      return false;
    }
    if (reply) reply->assign(r.begin() + 1, r.end());
    return r[0] == 1;
  }
  std::string link_problem() const override { return problem_; }

 private:
  int fetch(uint8_t op, uint8_t* buf, size_t max) {
    if (!buf || broken_) return 0;
    max = std::min(max, wire::kMaxData);
    wire::Bytes r;
    if (!call({op, static_cast<uint8_t>(max >> 8), static_cast<uint8_t>(max)}, &r) || broken_)
      return 0;
    const size_t k = std::min(r.size(), max);
    if (k) std::memcpy(buf, r.data(), k);
    return static_cast<int>(k);
  }

  void drop() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

  // What the daemon sent without being asked: nothing (the connection is fine), a refusal (it
  // serves no more clients), or its end (it closed a connection left idle).
  enum class Unasked { nothing, refused, closed };
  Unasked unasked() {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return Unasked::nothing;
    wire::Bytes body;
    if (wire::recv_frame(fd_, &body, kTimeoutMs) == wire::Recv::ok && !body.empty() &&
        body[0] == wire::kRefused) {
      refused(body);
      return Unasked::refused;
    }
    return Unasked::closed;
  }

  // The daemon closes a connection it refuses; it is left alone for a second before the next try.
  void refused(const wire::Bytes& body) {
    std::string why(body.begin() + 1, body.begin() + std::min<long>(std::ssize(body), 81));
    for (char& c : why)
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
    error_ = "tessasim at " + path_ + " refused: " + why;
    quiet_until_ = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    drop();
  }

  bool fail() {
    problem_ = error_;
    return false;
  }

  // One request and its response; *result gets the response after its result byte. A
  // connection the daemon has closed (it restarted, or it dropped an idle one) is replaced by a
  // new one. A daemon that connects but does not answer, or refuses, is left alone for a second,
  // so a polling caller never waits long; one that is gone fails at once.
  bool call(const wire::Bytes& request, wire::Bytes* result) {
    if (fd_ < 0 && std::chrono::steady_clock::now() < quiet_until_) return fail();
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (fd_ >= 0) {
        const Unasked u = unasked();
        if (u == Unasked::refused) return fail();
        if (u == Unasked::closed) drop();
      }
      if (fd_ < 0) {
        fd_ = connect_unix(path_, kTimeoutMs, &error_);
        if (fd_ < 0) return fail();
        broken_ = open_;
      }
      if (!wire::send_frame(fd_, request, kTimeoutMs)) {
        if (unasked() == Unasked::refused) return fail();
        drop();
        continue;
      }
      wire::Bytes body;
      const wire::Recv r = wire::recv_frame(fd_, &body, kTimeoutMs);
      if (r != wire::Recv::ok || body.empty()) {
        error_ = "no answer from tessasim at " + path_;
        if (r == wire::Recv::timeout)
          quiet_until_ = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        break;
      }
      if (body[0] != wire::kDone) {
        refused(body);
        return fail();
      }
      result->assign(body.begin() + 1, body.end());
      problem_.clear();
      return true;
    }
    drop();
    return fail();
  }

  std::string path_;
  int fd_;
  std::string error_;
  std::string problem_;  // error_ of the last call, "" when it succeeded
  std::chrono::steady_clock::time_point quiet_until_{};
  bool open_ = false;    // an exchange is under way
  bool broken_ = false;  // and the connection it began on was lost
};

}  // namespace

std::unique_ptr<Printer> connect_remote(const std::string& socket_path, std::string* error) {
  std::string why;
  int fd = connect_unix(socket_path, kTimeoutMs, &why);
  if (fd < 0) {
    if (error) *error = why;
    return nullptr;
  }
  return std::make_unique<Remote>(socket_path, fd);
}

}  // namespace sim
