// Fuzz target: tessasim's wire protocol, both halves. The first part of the input is a run of
// request bodies (each led by a 16-bit length) served to a printer: each answer must be exactly
// what a second printer, called directly with the arguments as the protocol reads them, gives,
// and a malformed request must be refused with a reason and change nothing. The rest of the input
// is a byte stream on a socket: the frames read from it must be the ones a plain reference cuts
// from it, ending as the reference says (closed, too big), and each sent back must arrive as it
// went.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "sim/engine.h"
#include "sim/wire.h"

namespace fuzz_wire {

namespace {

using sim::wire::Bytes;
namespace wire = sim::wire;

void put16(Bytes* b, unsigned v) {
  b->push_back(uint8_t(v >> 8));
  b->push_back(uint8_t(v));
}

// The answer the protocol gives for a request, worked out on the printer directly; false for a
// request it refuses (then nothing is called).
bool expected(sim::Printer& p, const Bytes& req, Bytes* out) {
  out->assign(1, wire::kDone);
  if (req.empty()) return false;
  const size_t n = req.size() - 1;
  const uint8_t* args = req.data() + 1;
  const bool carries_data =
      req[0] == wire::kForward || req[0] == wire::kWrite || req[0] == wire::kControl;
  if (carries_data && n > wire::kMaxData) return false;
  switch (req[0]) {
    case wire::kStatusRegister:
      if (n) return false;
      out->push_back(p.status_register());
      return true;
    case wire::kForward:
      p.forward(args, n);
      return true;
    case wire::kOpen:
      if (n) return false;
      out->push_back(p.channel_open());
      return true;
    case wire::kClose:
      if (n) return false;
      p.channel_close();
      return true;
    case wire::kChannelStatus:
      if (n) return false;
      put16(out, p.channel_status());
      return true;
    case wire::kWrite: {
      const unsigned taken = unsigned(p.channel_write(args, n));
      put16(out, taken >> 16);
      put16(out, taken & 0xFFFF);
      return true;
    }
    case wire::kRead:
    case wire::kDeviceId: {
      if (n != 2) return false;
      std::vector<uint8_t> buf(size_t(args[0]) << 8 | args[1]);
      const int got = req[0] == wire::kRead ? p.channel_read(buf.data(), buf.size())
                                            : p.device_id(buf.data(), buf.size());
      out->insert(out->end(), buf.begin(), buf.begin() + got);
      return true;
    }
    case wire::kControl: {
      std::string reply;
      out->push_back(p.control(std::string(args, args + n), &reply));
      out->insert(out->end(), reply.begin(), reply.end());
      return true;
    }
    default:
      return false;
  }
}

bool served_as_expected(const uint8_t*& data, size_t& size) {
  sim::Engine served, direct;
  int count = data[0] % 32;
  ++data, --size;
  for (; count > 0 && size >= 2; --count) {
    // A length of 0xFFxx: the bytes that follow repeated past the protocol's limit (now and
    // then exactly to it, which costs the printer 64 KB of work).
    const bool big = data[0] == 0xFF;
    const size_t len = !big               ? (size_t(data[0]) << 8 | data[1]) % 600
                       : data[1] % 8 == 0 ? wire::kMaxData
                                          : wire::kMaxData + 1 + data[1] % 2;
    data += 2, size -= 2;
    Bytes req(data, data + (len < size ? len : size));
    data += req.size(), size -= req.size();
    for (size_t i = 0; big && !req.empty() && req.size() < len; ++i) req.push_back(req[i]);
    Bytes got, want;
    const bool ok = wire::serve(served, req, &got);
    const bool want_ok = expected(direct, req, &want);
    if (ok != want_ok || got.size() > wire::kMaxBody) return false;
    if (ok && got != want) return false;
    // A refusal says why in words, and a refused request touched nothing.
    if (!ok && (got.size() < 2 || got[0] != wire::kRefused)) return false;
  }
  return served.status_text() == direct.status_text() &&
         served.received().size() == direct.received().size();
}

// The frames a reference cuts from the stream, and how the stream ends after them.
wire::Recv cut(const uint8_t* p, size_t n, std::vector<Bytes>* frames) {
  for (;;) {
    if (n < 4) return wire::Recv::closed;
    const size_t len = wire::frame_length(p);
    if (len > wire::kMaxBody) return wire::Recv::too_big;
    if (n - 4 < len) return wire::Recv::closed;
    frames->emplace_back(p + 4, p + 4 + len);
    p += 4 + len, n -= 4 + len;
  }
}

bool frames_as_cut(const uint8_t* data, size_t size) {
  if (size > (64u << 10)) size = 64u << 10;  // within a socket's buffer
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) return true;
  struct Closer {
    int* sv;
    ~Closer() { close(sv[0]), close(sv[1]); }
  } closer{sv};
  for (size_t done = 0; done < size;) {
    const ssize_t k = ::send(sv[0], data + done, size - done, MSG_NOSIGNAL);
    if (k <= 0) return false;
    done += size_t(k);
  }
  shutdown(sv[0], SHUT_WR);
  std::vector<Bytes> want;
  const wire::Recv end = cut(data, size, &want);
  std::vector<Bytes> got;
  wire::Recv r;
  Bytes body;
  while ((r = wire::recv_frame(sv[1], &body, 1000)) == wire::Recv::ok) {
    got.push_back(body);
    if (got.size() > want.size()) return false;
  }
  if (r != end || got != want) return false;
  // Each frame sent the other way arrives whole and alone.
  for (const Bytes& f : got) {
    if (!wire::send_frame(sv[1], f, 1000) || wire::recv_frame(sv[0], &body, 1000) != wire::Recv::ok)
      return false;
    if (body != f || wire::frame(f).size() != f.size() + 4 ||
        wire::frame_length(wire::frame(f).data()) != f.size())
      return false;
  }
  return true;
}

}  // namespace

// One input; false when a property does not hold.
bool one(const uint8_t* data, size_t size) {
  if (size == 0) return true;
  return served_as_expected(data, size) && frames_as_cut(data, size);
}

}  // namespace fuzz_wire

#ifndef INK_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_wire::one(data, size)) __builtin_trap();
  return 0;
}
#endif
