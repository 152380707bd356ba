// A plain WebSocket client of the web front-end, on civetweb's client API, for the tests and the
// benchmark: what it is sent (texts, and frames rebuilt into the picture it shows), and what it
// sends.
#pragma once

#include <civetweb.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "pc/frontend/web/frame_packet.h"

namespace webtest {

class WsClient {
 public:
  WsClient() = default;
  WsClient(const WsClient&) = delete;
  WsClient& operator=(const WsClient&) = delete;
  ~WsClient() { close(); }

  // Connects with the token in the address and the origin of the Host header civetweb's client
  // sends, which names no port (or `origin`).
  bool connect(int port, const std::string& token, std::string origin = "http://127.0.0.1") {
    char error[256] = {};
    const std::string path = "/ws?token=" + token;
    conn_ = mg_connect_websocket_client("127.0.0.1", port, 0, error, sizeof error, path.c_str(),
                                        origin.c_str(), on_data, on_close, this);
    error_ = error;
    if (!conn_) error_ += " (no connection)";
    return conn_ != nullptr;
  }
  void close() {
    if (conn_) mg_close_connection(conn_);
    conn_ = nullptr;
  }
  bool send(const std::string& text) {
    return conn_ &&
           mg_websocket_client_write(conn_, MG_WEBSOCKET_OPCODE_TEXT, text.data(), text.size()) > 0;
  }

  // Waits up to ms for pred(*this) under the client's lock.
  template <class Pred>
  bool wait(Pred pred, int ms = 5000) {
    std::unique_lock<std::mutex> lock(mu_);
    return cv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return pred(*this); });
  }

  // Under the lock (in wait's predicate) or once the client is closed.
  std::vector<std::string> texts;
  pc::IndexFrame screen;
  std::vector<uint32_t> palette;
  int frames = 0;
  size_t bytes = 0, largest = 0;
  bool bad_frame = false, closed = false;
  std::string error_;

  std::string last_state() const {
    for (auto it = texts.rbegin(); it != texts.rend(); ++it)
      if (it->rfind("state ", 0) == 0) return *it;
    return "";
  }

 private:
  static int on_data(mg_connection*, int bits, char* data, size_t size, void* user) {
    auto* self = static_cast<WsClient*>(user);
    std::lock_guard<std::mutex> lock(self->mu_);
    const int op = bits & 0x0F;
    self->bytes += size;
    if (op == MG_WEBSOCKET_OPCODE_TEXT) {
      self->texts.emplace_back(data, size);
    } else if (op == MG_WEBSOCKET_OPCODE_BINARY) {
      ++self->frames;
      self->largest = std::max(self->largest, size);
      if (!pc::web::unpack_frame(std::string_view(data, size), &self->screen, &self->palette))
        self->bad_frame = true;
    }
    self->cv_.notify_all();
    return op == MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE ? 0 : 1;
  }
  static void on_close(const mg_connection*, void* user) {
    auto* self = static_cast<WsClient*>(user);
    std::lock_guard<std::mutex> lock(self->mu_);
    self->closed = true;
    self->cv_.notify_all();
  }

  mg_connection* conn_ = nullptr;
  std::mutex mu_;
  std::condition_variable cv_;
};

}  // namespace webtest
