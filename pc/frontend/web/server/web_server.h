#pragma once
// The web front-end's HTTP and WebSocket server, on Debian's civetweb: the page, the access check
// in front of everything, the added routes, and the WebSocket of each browser handed to a
// SocketSide. One server thread a connection (civetweb's model) and one writer thread a browser,
// so that a browser that stops reading holds up nobody but itself.
#include <cstdint>
#include <memory>
#include <string>

#include "pc/frontend/web/access.h"
#include "pc/frontend/web/sockets.h"

namespace pc::web {

struct ServerOptions {
  ListenAddress listen;
  std::string certificate, key;  // PEM files: TLS when both are set
  std::string token;
  // A write to a browser that does not take it within this long fails, and the browser is
  // dropped (it has stopped reading).
  int write_timeout_ms = 5000;
};

class WebServer {
 public:
  explicit WebServer(SocketSide* sockets);
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // false and *error when the server cannot start (the port is taken, the certificate cannot be
  // read, this civetweb has no TLS, ...).
  bool start(const ServerOptions& options, std::string* error);
  // Closes every connection and waits for the server's threads; first, for up to drain_ms,
  // for the browsers' writers to end by themselves (once the socket side has nothing more for
  // them), so that what was queued last reaches them.
  void stop(int drain_ms = 0);

  int port() const;
  bool tls() const;
  // The page's address, with ?token= when with_token.
  std::string url(bool with_token) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Milliseconds of the steady clock: the server's and the hub's one time line.
uint64_t steady_ms();

}  // namespace pc::web
