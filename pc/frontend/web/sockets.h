#pragma once
// What the server does with the browsers' WebSockets, as the server sees it; the hub is one.
// Called on server threads.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc::web {

class SocketSide {
 public:
  virtual ~SocketSide() = default;
  // A browser's WebSocket opens: its id, or 0 when no more may open (the handshake is refused).
  virtual uint64_t open_socket(uint64_t now_ms) = 0;
  // One WebSocket frame (bits: FIN and opcode, as on the wire); false drops the browser.
  virtual bool socket_frame(uint64_t id, int bits, std::string_view data, uint64_t now_ms) = 0;
  // The next messages for the browser, waited for at most timeout_ms; false once it is to be
  // closed (after what it still had to get).
  struct Message {
    bool binary = false;
    std::string data;
  };
  virtual bool socket_output(uint64_t id, std::vector<Message>* out, int timeout_ms) = 0;
  // The WebSocket is closed, by either side: the id is gone.
  virtual void close_socket(uint64_t id) = 0;
};

}  // namespace pc::web
