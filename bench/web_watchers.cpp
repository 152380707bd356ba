// Watching browsers for the web figures (bench/web-figures.py): plain WebSocket clients that
// connect to a panel and take every frame it sends them, as watchers' pages do.
//   web-watchers PORT TOKEN COUNT
// Prints "connected COUNT" once all have their first frame, then keeps them until its standard
// input ends, and prints the frames and bytes they got.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/web/ws_client.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: web-watchers PORT TOKEN COUNT\n");
    return 2;
  }
  const int port = std::atoi(argv[1]), count = std::atoi(argv[3]);
  mg_init_library(MG_FEATURES_WEBSOCKET);
  std::vector<std::unique_ptr<webtest::WsClient>> clients;
  for (int i = 0; i < count; ++i) {
    clients.push_back(std::make_unique<webtest::WsClient>());
    if (!clients.back()->connect(port, argv[2])) {
      std::fprintf(stderr, "web-watchers: client %d: %s\n", i, clients.back()->error_.c_str());
      return 1;
    }
  }
  for (auto& c : clients)
    if (!c->wait([](webtest::WsClient& x) { return x.frames > 0; }, 10000)) {
      std::fprintf(stderr, "web-watchers: a client got no frame\n");
      return 1;
    }
  std::printf("connected %d\n", count);
  std::fflush(stdout);
  char buf[256];
  while (::read(0, buf, sizeof buf) > 0) {
  }
  long frames = 0, bytes = 0, bad = 0;
  for (auto& c : clients)
    c->wait(
        [&](webtest::WsClient& x) {
          frames += x.frames, bytes += long(x.bytes), bad += x.bad_frame;
          return true;
        },
        0);
  std::printf("frames %ld bytes %ld bad %ld\n", frames, bytes, bad);
  std::fflush(stdout);
  // civetweb's client joins each connection's thread for up to 2 s: the process ends instead.
  std::_Exit(bad ? 1 : 0);
}
