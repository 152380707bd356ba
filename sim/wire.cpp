#include "sim/wire.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <string_view>

namespace sim::wire {
namespace {

void put16(Bytes* b, unsigned v) {
  b->push_back(static_cast<uint8_t>(v >> 8));
  b->push_back(static_cast<uint8_t>(v));
}

bool refuse(Bytes* response, std::string_view why) {
  response->assign(1, kRefused);
  response->insert(response->end(), why.begin(), why.end());
  return false;
}

int remaining_ms(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

bool wait_for(int fd, short events, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    int r = poll(&p, 1, remaining_ms(deadline));
    if (r > 0) return true;
    if (r == 0 || errno != EINTR) return false;
  }
}

}  // namespace

Bytes frame(std::span<const uint8_t> body) {
  Bytes f;
  f.reserve(4 + body.size());
  const size_t n = body.size();
  for (int shift = 24; shift >= 0; shift -= 8) f.push_back(static_cast<uint8_t>(n >> shift));
  f.insert(f.end(), body.begin(), body.end());
  return f;
}

bool serve(Printer& printer, std::span<const uint8_t> request, Bytes* response) {
  if (request.empty()) return refuse(response, "empty request");
  const uint8_t op = request[0];
  std::span<const uint8_t> args = request.subspan(1);
  auto no_args = [&] { return args.empty(); };
  auto max_arg = [&](size_t* max) {
    if (args.size() != 2) return false;
    *max = static_cast<size_t>(args[0]) << 8 | args[1];
    return true;
  };
  response->assign(1, kDone);
  size_t max = 0;
  switch (op) {
    case kStatusRegister:
      if (!no_args()) break;
      response->push_back(printer.status_register());
      return true;
    case kForward:
      if (args.size() > kMaxData) break;
      printer.forward(args.data(), args.size());
      return true;
    case kOpen:
      if (!no_args()) break;
      response->push_back(printer.channel_open() ? 1 : 0);
      return true;
    case kClose:
      if (!no_args()) break;
      printer.channel_close();
      return true;
    case kChannelStatus:
      if (!no_args()) break;
      put16(response, printer.channel_status());
      return true;
    case kWrite: {
      if (args.size() > kMaxData) break;
      int taken = printer.channel_write(args.data(), args.size());
      if (taken < 0) taken = 0;
      if (static_cast<size_t>(taken) > args.size()) taken = static_cast<int>(args.size());
      put16(response, static_cast<unsigned>(taken) >> 16);
      put16(response, static_cast<unsigned>(taken) & 0xFFFF);
      return true;
    }
    case kRead:
    case kDeviceId: {
      if (!max_arg(&max)) break;
      Bytes buf(max);
      int got =
          op == kRead ? printer.channel_read(buf.data(), max) : printer.device_id(buf.data(), max);
      if (got < 0) got = 0;
      if (static_cast<size_t>(got) > max) got = static_cast<int>(max);
      response->insert(response->end(), buf.begin(), buf.begin() + got);
      return true;
    }
    case kControl: {
      if (args.size() > kMaxData) break;
      std::string reply;
      bool ok = printer.control(
          std::string_view(reinterpret_cast<const char*>(args.data()), args.size()), &reply);
      if (reply.size() > kMaxData - 1) reply.resize(kMaxData - 1);
      response->push_back(ok ? 1 : 0);
      response->insert(response->end(), reply.begin(), reply.end());
      return true;
    }
    default:
      return refuse(response, "unknown operation");
  }
  return refuse(response, "malformed arguments");
}

bool send_frame(int fd, std::span<const uint8_t> body, int timeout_ms) {
  if (body.size() > kMaxBody) return false;
  const Bytes f = frame(body);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  size_t sent = 0;
  while (sent < f.size()) {
    ssize_t k = ::send(fd, f.data() + sent, f.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (k > 0) {
      sent += static_cast<size_t>(k);
    } else if (k < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!wait_for(fd, POLLOUT, deadline)) return false;
    } else if (k < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

Recv recv_frame(int fd, Bytes* body, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  uint8_t head[4];
  size_t want = 4, got = 0;
  uint8_t* dst = head;
  bool in_body = false;
  for (;;) {
    if (got == want) {
      if (in_body) return Recv::ok;
      want = frame_length(head);
      if (want > kMaxBody) return Recv::too_big;
      body->assign(want, 0);
      dst = body->data();
      got = 0;
      in_body = true;
      if (want == 0) return Recv::ok;
      continue;
    }
    ssize_t k = ::recv(fd, dst + got, want - got, MSG_DONTWAIT);
    if (k > 0) {
      got += static_cast<size_t>(k);
    } else if (k == 0) {
      return Recv::closed;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!wait_for(fd, POLLIN, deadline)) return Recv::timeout;
    } else if (errno != EINTR) {
      return Recv::error;
    }
  }
}

}  // namespace sim::wire
