#pragma once
// The web front-end's HTTP and WebSocket server, on Debian's civetweb: the page, the access check
// in front of everything, the added routes, and the WebSocket of each browser handed to a
// SocketSide. One server thread a connection (civetweb's model) and one writer thread a browser,
// so that a browser that stops reading holds up nobody but itself.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pc/frontend/web/access.h"

namespace pc::web {

// What the server does with a browser's WebSocket; called on server threads.
class SocketSide {
 public:
  virtual ~SocketSide() = default;
  // A browser's WebSocket opens: its id, or 0 when no more may open (the handshake is refused).
  virtual uint64_t open_socket(uint64_t now_ms) = 0;
  // One WebSocket frame (bits: FIN and opcode, as on the wire); false drops the browser.
  virtual bool socket_frame(uint64_t id, int bits, std::string_view data, uint64_t now_ms) = 0;
  // The next messages for the browser, waited for at most timeout_ms; false once it is to be
  // closed. binary tells a frame from a text message.
  struct Message {
    bool binary = false;
    std::string data;
  };
  virtual bool socket_output(uint64_t id, std::vector<Message>* out, int timeout_ms) = 0;
  virtual void close_socket(uint64_t id) = 0;
};

struct ServerOptions {
  ListenAddress listen;
  std::string certificate, key;  // PEM files: TLS when both are set
  std::string token;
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
  // Closes every connection and waits for the server's threads.
  void stop();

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
