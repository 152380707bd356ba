// A plain HTTP client for the web front-end's tests, on civetweb's client API: one request with
// the headers a case gives, its status, headers and body.
#pragma once

#include <civetweb.h>

#include <string>
#include <string_view>
#include <vector>

#include "pc/frontend/web/server/web_server.h"
#include "pc/frontend/web/sockets.h"

namespace webtest {

constexpr char kToken[] = "0123456789abcdef0123456789abcdef";

// A server's options on a free loopback port, with the token.
inline pc::web::ServerOptions loopback(const std::string& token) {
  pc::web::ServerOptions o;
  o.listen = {"127.0.0.1", 0};
  o.token = token;
  return o;
}

// A socket side that takes no browser: for tests that stop at the handshake.
class NoSockets : public pc::web::SocketSide {
 public:
  uint64_t open_socket(uint64_t) override { return 0; }
  bool socket_frame(uint64_t, int, std::string_view, uint64_t) override { return false; }
  bool socket_output(uint64_t, std::vector<Message>*, int) override { return false; }
  void close_socket(uint64_t) override {}
};

struct Reply {
  int status = 0;  // 0: no connection
  std::string body;
  std::string header(const char* name) const {
    for (const auto& [k, v] : headers)
      if (mg_strcasecmp(k.c_str(), name) == 0) return v;
    return "";
  }
  std::vector<std::pair<std::string, std::string>> headers;
};

// GET (or method) path with extra header lines ("Cookie: a=b\r\n").
inline Reply request(int port, const std::string& path, const std::string& headers = "",
                     const std::string& method = "GET", bool tls = false) {
  char error[256] = {};
  std::string text = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                     "\r\nConnection: close\r\n" + headers + "\r\n";
  mg_connection* c =
      mg_download("127.0.0.1", port, tls ? 1 : 0, error, sizeof error, "%s", text.c_str());
  Reply r;
  if (!c) return r;
  const mg_response_info* ri = mg_get_response_info(c);
  r.status = ri->status_code;
  for (int i = 0; i < ri->num_headers; ++i)
    r.headers.emplace_back(ri->http_headers[i].name, ri->http_headers[i].value);
  char buf[4096];
  int n;
  while ((n = mg_read(c, buf, sizeof buf)) > 0) r.body.append(buf, size_t(n));
  mg_close_connection(c);
  return r;
}

}  // namespace webtest
