// Fuzz target: tessasim's server loop against clients that send anything. The input drives up to
// two hundred clients on the real socket: each connects, sends bytes (frames or not, in pieces),
// stops sending or hangs up. Every client must get, in order, exactly the answers a second printer
// gives to its whole requests (served directly, in the order they were completed), then the end
// of the connection after a request it refuses or once it stopped sending; the counters must
// count what was refused; and once every client has gone, the server must hold no connection and
// still answer a new one. The printer behind the server gives it no ports of their own, so every
// client meets on the one channel the second printer models (the ports are tests/sim's).
#include <dirent.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/input.h"
#include "fuzz/temp_drive.h"
#include "sim/engine.h"
#include "sim/server.h"
#include "sim/unix_socket.h"
#include "sim/wire.h"

namespace fuzz_server {

namespace {

namespace wire = sim::wire;
using wire::Bytes;

// The server keeps its printer for the whole run; each input gets a fresh one behind it.
class Fresh final : public sim::Printer {
 public:
  std::unique_ptr<sim::Engine> e;
  uint8_t status_register() override { return e->status_register(); }
  void forward(const uint8_t* d, size_t n) override { e->forward(d, n); }
  bool channel_open() override { return e->channel_open(); }
  void channel_close() override { e->channel_close(); }
  uint16_t channel_status() override { return e->channel_status(); }
  int channel_write(const uint8_t* d, size_t n) override { return e->channel_write(d, n); }
  int channel_read(uint8_t* b, size_t n) override { return e->channel_read(b, n); }
  int device_id(uint8_t* b, size_t n) override { return e->device_id(b, n); }
  bool control(std::string_view w, std::string* r) override { return e->control(w, r); }
};

struct World {
  fuzz_support::TempDrive folder{"server"};
  Fresh printer;
  std::unique_ptr<sim::Server> server;
  std::string path = (folder.root() / "sock").string();
  World() {
    std::string error;
    server = sim::Server::listen(printer, path, &error);
  }
};

World& world() {
  static World w;
  return w;
}

int open_fds() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

Bytes refusal(std::string_view why) {
  Bytes body{wire::kRefused};
  body.insert(body.end(), why.begin(), why.end());
  return wire::frame(body);
}

struct Client {
  int fd = -1;
  Bytes pending;        // sent, not yet a whole request
  Bytes want, got;      // the answers due and those received
  bool ends = false;    // the server is to close it once its answers are out
  bool ended = false;   // it did
  bool sending = true;  // it has not stopped sending
};

// The model of the server's side of one client: whole requests answered by the direct printer.
void model(Client& c, sim::Engine& direct, int* refused) {
  while (!c.ends && c.pending.size() >= 4) {
    const size_t len = wire::frame_length(c.pending.data());
    if (len > wire::kMaxBody) {
      const Bytes r = refusal("too long");
      c.want.insert(c.want.end(), r.begin(), r.end());
      c.ends = true, ++*refused;
      break;
    }
    if (c.pending.size() < 4 + len) break;
    Bytes response;
    const bool ok = wire::serve(direct, std::span(c.pending).subspan(4, len), &response);
    const Bytes f = wire::frame(response);
    c.want.insert(c.want.end(), f.begin(), f.end());
    c.pending.erase(c.pending.begin(), c.pending.begin() + long(4 + len));
    if (!ok) c.ends = true, ++*refused;
  }
  if (c.ends) c.pending.clear();
}

// What the server sent the client so far; false when it is not the start of what was due.
bool drain(Client& c) {
  uint8_t buf[4096];
  while (!c.ended) {
    const ssize_t k = recv(c.fd, buf, sizeof buf, MSG_DONTWAIT);
    if (k == 0) c.ended = true;
    if (k <= 0) break;
    c.got.insert(c.got.end(), buf, buf + k);
  }
  if (c.got.size() > c.want.size() || !std::equal(c.got.begin(), c.got.end(), c.want.begin()))
    return false;
  return !c.ended || c.ends;
}

// Serves until every client has what is due (and the end, where due); false when it never comes.
bool settle(std::vector<Client>& clients) {
  for (int round = 0; round < 32; ++round) {
    world().server->serve(0);
    bool done = true;
    for (Client& c : clients) {
      if (c.fd < 0) continue;
      if (!drain(c)) return false;
      done = done && c.got.size() == c.want.size() && c.ended == c.ends;
    }
    if (done) return true;
  }
  return false;
}

using fuzz_support::Input;

}  // namespace

// One input; false when a property does not hold.
bool one(const uint8_t* data, size_t size) {
  World& w = world();
  if (!w.server) return false;
  w.printer.e = std::make_unique<sim::Engine>();
  sim::Engine direct;
  const int fds = open_fds();
  const int refused_before = w.server->refused_messages();
  int refused = 0;
  std::vector<Client> clients;
  struct Closer {
    std::vector<Client>& c;
    ~Closer() {
      for (Client& x : c)
        if (x.fd >= 0) close(x.fd);
    }
  } closer{clients};

  Input in{data, size};
  bool ok = true;
  for (int step = 0; ok && step < 200 && in.n; ++step) {
    const uint8_t what = in.byte();
    Client* c = clients.empty() ? nullptr : &clients[in.byte() % clients.size()];
    if (c && c->fd < 0) c = nullptr;
    switch (what % 8) {
      case 0: {  // a new client (fewer than the server's table holds)
        std::string error;
        Client fresh;
        fresh.fd = sim::connect_unix(w.path, 1000, &error);
        if (fresh.fd < 0) return false;
        clients.push_back(fresh);
        break;
      }
      case 1:
      case 2:
      case 3: {  // bytes as they come, or one whole frame around them
        if (!c || !c->sending) break;
        Bytes bytes;
        for (size_t k = in.byte() % 64 + (what % 8 == 3 ? in.byte() * 8u : 0); k > 0 && in.n; --k)
          bytes.push_back(in.byte());
        if (what % 8 == 2) bytes = wire::frame(bytes);
        const ssize_t k = send(c->fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (k > 0 && !c->ends)
          c->pending.insert(c->pending.end(), bytes.begin(), bytes.begin() + k);
        break;
      }
      case 4:  // stops sending: what was whole is still answered, then the end
        if (!c || !c->sending) break;
        shutdown(c->fd, SHUT_WR);
        c->sending = false;
        c->ends = true;
        break;
      case 5:  // hangs up
        if (!c) break;
        close(c->fd);
        c->fd = -1;
        break;
      default:
        break;
    }
    // The server takes up what came, in the order it came.
    for (Client& x : clients) model(x, direct, &refused);
    ok = settle(clients);
  }
  if (!ok) return false;
  static_assert(sim::Server::kMaxClients > 200, "the clients of an input fit in the table");
  if (w.server->refused_messages() - refused_before != refused) return false;

  // Every client gone, the server holds nothing, and a new one is served.
  for (Client& x : clients)
    if (x.fd >= 0) close(x.fd), x.fd = -1;
  bool clean = false;
  for (int round = 0; round < 32 && !clean; ++round) {
    w.server->serve(0);
    clean = open_fds() == fds;
  }
  if (!clean) return false;
  std::vector<Client> probe(1);
  std::string error;
  probe[0].fd = sim::connect_unix(w.path, 1000, &error);
  const Bytes request = wire::frame(Bytes{wire::kStatusRegister});
  if (probe[0].fd < 0 || send(probe[0].fd, request.data(), request.size(), MSG_NOSIGNAL) != 4 + 1)
    return false;
  probe[0].want = wire::frame(Bytes{wire::kDone, w.printer.e->status_register()});
  ok = settle(probe);
  close(probe[0].fd);
  for (int round = 0; round < 32 && open_fds() != fds; ++round) w.server->serve(0);
  w.printer.e.reset();  // the input's printer goes with it (the fuzzer counts what stays)
  return ok && open_fds() == fds;
}

}  // namespace fuzz_server

#ifndef INK_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_server::one(data, size)) __builtin_trap();
  return 0;
}
#endif
