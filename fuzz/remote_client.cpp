// Fuzz target: the client side of tessasim's protocol (the printer the panel and inkctl reach
// through a daemon) against a daemon that answers anything. The input is a list of answers (a
// well-formed one with any payload, a refusal with any text, an empty frame, raw bytes, a hang-up,
// each perhaps followed by more bytes or the end of the connection) and a list of calls. Each
// call must send exactly its request, and give what the answer it got says as the protocol
// decodes it, or the failure values when it got none it could use (or when the connection its
// exchange began on was lost and made again: the exchange fails as on a failed port until it is
// closed); a reply is copied only into the caller's room; and what the client says of a daemon's
// refusal holds no control bytes.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/input.h"
#include "fuzz/temp_drive.h"
#include "sim/printer.h"
#include "sim/unix_socket.h"
#include "sim/wire.h"

namespace fuzz_remote {

namespace {

namespace wire = sim::wire;
using wire::Bytes;

struct Answer {
  enum Kind { done, refusal, empty, raw, hang_up, kinds } kind = done;
  Bytes bytes;          // the payload after the result byte, or the raw bytes
  Bytes more;           // sent right after the answer (perhaps half a frame)
  bool close = false;   // the daemon ends the connection after it
  Bytes sent() const {  // what goes on the wire
    Bytes out;
    if (kind == done || kind == refusal) {
      Bytes body{kind == done ? wire::kDone : wire::kRefused};
      body.insert(body.end(), bytes.begin(), bytes.end());
      out = wire::frame(body);
    } else if (kind == empty) {
      out = wire::frame({});
    } else if (kind == raw) {
      out = bytes;
    }
    out.insert(out.end(), more.begin(), more.end());
    return out;
  }
  bool ends() const { return close || kind == raw || kind == hang_up || !more.empty(); }
};

// A daemon on its own thread: it answers each request it reads with the next answer of the
// input, and counts each answer handled (sent, and the connection closed where it ends), so that
// the caller's next step never races the daemon's last one.
class Daemon {
 public:
  Daemon() {
    std::string error;
    listen_fd_ = sim::listen_unix(path_, &error);
    thread_ = std::thread([this] { run(); });
  }
  ~Daemon() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      stop_ = true;
    }
    shutdown(listen_fd_, SHUT_RDWR);
    thread_.join();
    close(listen_fd_);
  }
  const std::string& path() const { return path_; }
  bool listening() const { return listen_fd_ >= 0; }

  void set_answers(std::vector<Answer> answers) {
    std::lock_guard<std::mutex> lock(mu_);
    answers_ = std::move(answers);
    next_ = handled_ = 0;
    requests_.clear();
  }
  struct Asked {
    Bytes request;
    size_t answer;      // the answer it got
    size_t connection;  // the connection it came on, counted from 1
  };
  // Waits until every answer given is handled; the requests they answered, from `from` on.
  std::vector<Asked> since(size_t from) {
    std::unique_lock<std::mutex> lock(mu_);
    done_.wait(lock, [this] { return handled_ == next_; });
    return {requests_.begin() + long(std::min(from, requests_.size())), requests_.end()};
  }
  size_t given() {
    std::lock_guard<std::mutex> lock(mu_);
    return requests_.size();
  }
  const std::vector<Answer>& answers() const { return answers_; }
  // Returns once the daemon has closed every connection made so far: it takes them in turn, and
  // with no answers left it closes one at its first request. Nothing of an input is then left
  // to happen on the daemon's thread (another target in the same process counts open files).
  void sync() {
    std::string error;
    const int fd = sim::connect_unix(path_, 1000, &error);
    Bytes body;
    if (fd >= 0 && wire::send_frame(fd, Bytes{wire::kStatusRegister}, 1000))
      wire::recv_frame(fd, &body, 5000);
    if (fd >= 0) close(fd);
  }

 private:
  void run() {
    for (;;) {
      pollfd p{listen_fd_, POLLIN, 0};
      poll(&p, 1, -1);
      {
        std::lock_guard<std::mutex> lock(mu_);
        if (stop_) return;
      }
      const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) serve(fd, ++connections_);
    }
  }
  void serve(int fd, size_t connection) {
    for (;;) {
      Bytes request;
      if (wire::recv_frame(fd, &request, 10000) != wire::Recv::ok) break;
      Answer a;
      {
        std::lock_guard<std::mutex> lock(mu_);
        if (next_ >= answers_.size()) break;
        a = answers_[next_];
        requests_.push_back({std::move(request), next_++, connection});
      }
      const Bytes out = a.sent();
      for (size_t done = 0; done < out.size();) {
        const ssize_t k = ::send(fd, out.data() + done, out.size() - done, MSG_NOSIGNAL);
        if (k <= 0) break;
        done += size_t(k);
      }
      if (a.ends()) {
        close(fd);
        mark_handled();
        return;
      }
      mark_handled();
    }
    close(fd);
  }
  void mark_handled() {
    std::lock_guard<std::mutex> lock(mu_);
    ++handled_;
    done_.notify_all();
  }

  fuzz_support::TempDrive folder_{"remote"};
  std::string path_ = (folder_.root() / "sock").string();
  int listen_fd_ = -1;
  std::mutex mu_;
  std::condition_variable done_;
  std::vector<Answer> answers_;
  size_t next_ = 0, handled_ = 0;
  std::vector<Asked> requests_;
  size_t connections_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

Daemon& the_daemon() {
  static Daemon d;
  return d;
}

using fuzz_support::Input;

// The payload of the first frame the client reads from an answer: a done frame's payload, or
// nothing (false) when the answer gives the client no result.
bool result_of(const Answer& a, Bytes* payload) {
  const Bytes wire_bytes = a.sent();
  if (wire_bytes.size() < 4) return false;
  const size_t len = wire::frame_length(wire_bytes.data());
  if (len == 0 || len > wire::kMaxBody || wire_bytes.size() - 4 < len) return false;
  if (wire_bytes[4] != wire::kDone) return false;
  payload->assign(wire_bytes.begin() + 5, wire_bytes.begin() + long(4 + len));
  return true;
}

uint32_t be(const Bytes& b) {
  uint32_t v = 0;
  for (uint8_t x : b) v = v << 8 | x;
  return v;
}

}  // namespace

// One input; false when a property does not hold.
bool one(const uint8_t* data, size_t size) {
  Daemon& d = the_daemon();
  if (!d.listening()) return false;
  Input in{data, size};
  std::vector<Answer> answers(in.byte() % 24);
  for (Answer& a : answers) {
    const uint8_t how = in.byte();
    a.kind = Answer::Kind(how % Answer::kinds);
    a.bytes = in.bytes(in.byte() % 48 + (how & 0x80 ? 200 : 0));
    if (how & 0x40) a.more = in.bytes(in.byte() % 12 + 1);
    a.close = how & 0x20;
  }
  d.set_answers(answers);

  std::string error;
  std::unique_ptr<sim::Printer> remote = sim::connect_remote(d.path(), &error);
  if (!remote) return false;
  // The exchange under way, and whether its connection was lost since.
  bool open = false, broken = false;
  size_t connection = 0;
  for (int step = 0; step < 32 && in.n; ++step) {
    const size_t from = d.given();
    const uint8_t op = in.byte();
    Bytes request{uint8_t(op % 9 + 1)};
    Bytes payload;
    // Filled in once the call is made: the checks of its result, given the answer it got.
    std::function<bool(bool got, const Bytes& p)> holds;
    const uint8_t kind = uint8_t(op % 9 + 1);
    if (kind == wire::kOpen) open = broken = false;  // an open starts afresh, wherever it goes
    const bool in_exchange = kind == wire::kChannelStatus || kind == wire::kWrite ||
                             kind == wire::kRead || kind == wire::kDeviceId;
    // A broken exchange asks the daemon nothing more until it is closed.
    const bool asks_nothing = broken && in_exchange;
    switch (op % 9 + 1) {
      case wire::kStatusRegister: {
        const uint8_t r = remote->status_register();
        holds = [r](bool got, const Bytes& p) { return r == (got && p.size() == 1 ? p[0] : 0x40); };
        break;
      }
      case wire::kForward: {
        const Bytes data = in.bytes(in.byte());
        request.insert(request.end(), data.begin(), data.end());
        remote->forward(data.data(), data.size());
        holds = [](bool, const Bytes&) { return true; };
        break;
      }
      case wire::kOpen: {
        const bool r = remote->channel_open();
        holds = [r](bool got, const Bytes& p) { return r == (got && p == Bytes{1}); };
        break;
      }
      case wire::kClose:
        remote->channel_close();
        holds = [](bool, const Bytes&) { return true; };
        break;
      case wire::kChannelStatus: {
        const uint16_t r = remote->channel_status();
        holds = [r](bool got, const Bytes& p) {
          return r == (got && p.size() == 2 ? be(p) : 0x1000);
        };
        break;
      }
      case wire::kWrite: {
        const Bytes data = in.bytes(in.byte());
        request.insert(request.end(), data.begin(), data.end());
        const int r = remote->channel_write(data.data(), data.size());
        const size_t n = data.size();
        holds = [r, n](bool got, const Bytes& p) {
          return r == (got && p.size() == 4 ? int(std::min<size_t>(be(p), n)) : 0);
        };
        break;
      }
      case wire::kRead:
      case wire::kDeviceId: {
        // Room for max bytes; a guard after it shows a copy past the room.
        const size_t max = size_t(in.big_word()) << 1 | (op >> 7);
        const size_t asked = std::min(max, wire::kMaxData);
        request.push_back(uint8_t(asked >> 8));
        request.push_back(uint8_t(asked));
        std::vector<uint8_t> room(max + 16, 0xA5);
        const int r = request[0] == wire::kRead ? remote->channel_read(room.data(), max)
                                                : remote->device_id(room.data(), max);
        holds = [r, max, room](bool got, const Bytes& p) {
          const size_t want = got ? std::min(p.size(), max) : 0;
          if (r != int(want) || !std::equal(p.begin(), p.begin() + long(want), room.begin()))
            return false;
          return std::all_of(room.begin() + long(want), room.end(),
                             [](uint8_t b) { return b == 0xA5; });
        };
        break;
      }
      default: {  // control
        const Bytes words = in.bytes(in.byte());
        request.insert(request.end(), words.begin(), words.end());
        std::string reply;
        const bool r = remote->control(std::string(words.begin(), words.end()), &reply);
        holds = [r, reply](bool got, const Bytes& p) {
          if (!got || p.empty()) return !r;
          return r == (p[0] == 1) && reply == std::string(p.begin() + 1, p.end());
        };
        break;
      }
    }
    // The requests of this call, each its own, and at most two tries of it.
    const auto asked = d.since(from);
    if (asked.size() > 2 || (asks_nothing && !asked.empty())) return false;
    for (const auto& a : asked)
      if (a.request != request) return false;
    if (!asked.empty()) {
      if (open && connection != 0 && asked.back().connection != connection) broken = true;
      connection = asked.back().connection;
    }
    bool got = !asked.empty() && result_of(d.answers()[asked.back().answer], &payload);
    const bool answered = got;
    if (broken && in_exchange) got = false;  // the failure values, as on a failed port
    if (!holds(got, payload)) return false;
    if (kind == wire::kOpen) open = got && payload == Bytes{1};
    if (kind == wire::kClose) open = broken = false;
    got = answered;
    const std::string problem = remote->link_problem();
    if (!asks_nothing && got != problem.empty() && request[0] != wire::kForward) return false;
    for (char c : problem)
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
        return false;
  }
  remote.reset();
  d.set_answers({});  // the input's answers and requests go with it (the fuzzer counts what stays)
  d.sync();
  return true;
}

}  // namespace fuzz_remote

#ifndef INK_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_remote::one(data, size)) __builtin_trap();
  return 0;
}
#endif
