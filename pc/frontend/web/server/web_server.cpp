// civetweb does the HTTP and the WebSocket framing; this file decides who gets what. Every
// request passes the access check in begin_request, before civetweb looks at it further: the
// page's files, the session probe and the added routes are answered there, and only an
// authorised WebSocket upgrade from the page's own origin goes on to the socket handlers.
#include "pc/frontend/web/server/web_server.h"

#include <arpa/inet.h>
#include <civetweb.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "pc/frontend/web/paths.h"
#include "pc/frontend/web/routes.h"
#include "pc/frontend/web/server/page_files.h"
#include "pc/frontend/web/server/tls_shims.h"

namespace pc::web {

namespace {

// A WebSocket connection holds a server thread for its life: room for the browsers the hub
// takes and a few plain requests beside them.
constexpr char kThreads[] = "48";
constexpr int kOutputWaitMs = 1000;
// How often a WebSocket's reader looks whether its connection is to end (a dropped browser, a
// stop) while the browser sends nothing: a wake-up, no bytes on the wire.
constexpr char kSocketLookMs[] = "250";

// Headers of every answer: nothing is cached (the token may be in the address), sniffed or
// referred onwards.
void common_headers(mg_connection* c) {
  mg_response_header_add(c, "Cache-Control", "no-store", -1);
  mg_response_header_add(c, "X-Content-Type-Options", "nosniff", -1);
  mg_response_header_add(c, "Referrer-Policy", "no-referrer", -1);
}

bool is_head(const mg_request_info* ri) {
  return std::strcmp(ri->request_method, "HEAD") == 0;
}

int answer(mg_connection* c, int status, std::string_view type, std::string_view body,
           bool page = false) {
  const mg_request_info* ri = mg_get_request_info(c);
  mg_response_header_start(c, status);
  common_headers(c);
  if (!type.empty()) mg_response_header_add(c, "Content-Type", type.data(), int(type.size()));
  if (page) {
    // The page loads only its own files and talks only to its own server.
    mg_response_header_add(c, "Content-Security-Policy",
                           "default-src 'none'; script-src 'self'; style-src 'self'; "
                           "connect-src 'self'; img-src 'self'; frame-ancestors 'none'; "
                           "base-uri 'none'; form-action 'none'",
                           -1);
    mg_response_header_add(c, "X-Frame-Options", "DENY", -1);
  }
  std::string length = std::to_string(body.size());
  mg_response_header_add(c, "Content-Length", length.c_str(), -1);
  if (status == 401) mg_response_header_add(c, "WWW-Authenticate", "Bearer realm=\"inkdesk\"", -1);
  if (status == 405) mg_response_header_add(c, "Allow", "GET, HEAD", -1);
  mg_response_header_send(c);
  if (!is_head(ri) && !body.empty()) mg_write(c, body.data(), body.size());
  return status;
}

int answer(mg_connection* c, const HttpAnswer& a) {
  return answer(c, a.status, a.content_type, a.body);
}

std::string header(const mg_connection* c, const char* name) {
  const char* v = mg_get_header(c, name);
  return v ? v : "";
}

bool upgrade_to_websocket(const mg_connection* c) {
  return mg_strcasecmp(header(c, "Upgrade").c_str(), "websocket") == 0;
}

// civetweb's accept loop looks at its stop flag only between waits of up to 2 s; a connection
// of our own ends the wait, so that a server stops at once.
void wake_accept_loop(const ListenAddress& a, int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(uint16_t(port));
  if (a.host == "0.0.0.0" || ::inet_pton(AF_INET, a.host.c_str(), &to.sin_addr) != 1)
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
  ::close(fd);
}

}  // namespace

uint64_t steady_ms() {
  using namespace std::chrono;
  return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// One browser's WebSocket: its id at the socket side and the thread that writes to it.
struct Link {
  uint64_t id = 0;
  mg_connection* conn = nullptr;
  std::thread writer;
  std::mutex mu;
  bool closed = false;  // civetweb has begun closing it: conn is no longer ours to close
};

struct WebServer::Impl {
  SocketSide* sockets;
  ServerOptions options;
  mg_context* ctx = nullptr;
  int port = 0;
  bool tls = false;
  std::string tls_error;
  bool library_up = false;
  // Writers still running: a stop may wait a little for them, so that each browser gets what
  // was queued for it last (the goodbye) before civetweb closes its connection.
  std::mutex writers_mu;
  std::condition_variable writers_done;
  int writers = 0;

  // --- HTTP ---

  int begin_request(mg_connection* c) {
    const mg_request_info* ri = mg_get_request_info(c);
    std::string_view path = ri->local_uri ? ri->local_uri : "";
    std::string query = ri->query_string ? ri->query_string : "";
    char from_query[kTokenMaxChars + 2] = {}, from_cookie[kTokenMaxChars + 2] = {};
    if (mg_get_var(query.data(), query.size(), "token", from_query, sizeof from_query) < 0)
      from_query[0] = 0;
    std::string cookies = header(c, "Cookie");
    if (mg_get_cookie(cookies.c_str(), cookie_name(port).c_str(), from_cookie, sizeof from_cookie) <
        0)
      from_cookie[0] = 0;
    std::string authorization = header(c, "Authorization");
    const bool by_query = token_matches(from_query, options.token);
    if (!authorized({from_cookie, from_query, authorization}, options.token))
      return answer(c, unauthorized_answer());

    if (path == kSocketPath) {
      if (!upgrade_to_websocket(c))
        return answer(c, 400, "text/plain; charset=utf-8", "400: WebSocket only\n");
      if (!origin_allowed(header(c, "Origin"), header(c, "Host"), tls))
        return answer(c, 403, "text/plain; charset=utf-8", "403: not from this panel's page\n");
      return 0;  // on to the socket handlers
    }
    if (std::strcmp(ri->request_method, "GET") != 0 && !is_head(ri))
      return answer(c, 405, "text/plain; charset=utf-8", "405: GET or HEAD only\n");
    if (path == kPagePath && by_query) {
      // The token moves from the address into a cookie, and the address loses it.
      mg_response_header_start(c, 303);
      common_headers(c);
      std::string cookie = cookie_value(port, options.token, tls);
      mg_response_header_add(c, "Set-Cookie", cookie.c_str(), -1);
      mg_response_header_add(c, "Location", "/", -1);
      mg_response_header_add(c, "Content-Length", "0", -1);
      mg_response_header_send(c);
      return 303;
    }
    if (path == kSessionPath || path == kIconPath) return answer(c, 204, "", "");
    for (const PageFile& f : page_files())
      if (path == f.path) return answer(c, 200, f.content_type, f.data, path == kPagePath);
    if (HttpRoute route = find_http_route(path)) return answer(c, route());
    return answer(c, 404, "text/plain; charset=utf-8", "404: no such page\n");
  }

  // --- WebSocket ---

  static Link* link_of(const mg_connection* c) {
    return static_cast<Link*>(mg_get_user_connection_data(c));
  }

  int socket_connect(const mg_connection* c) {
    uint64_t id = sockets->open_socket(steady_ms());
    if (!id) return 1;  // full: civetweb refuses the handshake
    auto* link = new Link;
    link->id = id;
    link->conn = const_cast<mg_connection*>(c);
    mg_set_user_connection_data(link->conn, link);
    return 0;
  }

  void socket_ready(mg_connection* c) {
    Link* link = link_of(c);
    if (!link) return;
    {
      std::lock_guard<std::mutex> lock(writers_mu);
      ++writers;
    }
    link->writer = std::thread([this, link] { write_loop(link); });
  }

  // Writes what the socket side has for the browser until it has no more for it, or a write
  // fails (the browser stopped reading and the write timed out, or it went away); then ends the
  // connection, unless civetweb is ending it already.
  void write_loop(Link* link) {
    std::vector<SocketSide::Message> out;
    bool ok = true;
    while (ok && sockets->socket_output(link->id, &out, kOutputWaitMs)) {
      for (const SocketSide::Message& m : out) {
        int op = m.binary ? MG_WEBSOCKET_OPCODE_BINARY : MG_WEBSOCKET_OPCODE_TEXT;
        int n = mg_websocket_write(link->conn, op, m.data.data(), m.data.size());
        if (n < 0 || (!m.data.empty() && size_t(n) != m.data.size())) {
          ok = false;
          break;
        }
      }
      out.clear();
    }
    {
      std::lock_guard<std::mutex> lock(link->mu);
      if (!link->closed) mg_close_connection(link->conn);
    }
    std::lock_guard<std::mutex> lock(writers_mu);
    --writers;
    writers_done.notify_all();
  }

  int socket_data(mg_connection* c, int bits, char* data, size_t size) {
    Link* link = link_of(c);
    if (!link) return 0;
    return sockets->socket_frame(link->id, bits, std::string_view(data, size), steady_ms()) ? 1 : 0;
  }

  void socket_close(const mg_connection* c) {
    Link* link = link_of(c);
    if (!link) return;
    {
      std::lock_guard<std::mutex> lock(link->mu);
      link->closed = true;
    }
    sockets->close_socket(link->id);
    if (link->writer.joinable()) link->writer.join();
    mg_set_user_connection_data(link->conn, nullptr);
    delete link;
  }

  // --- TLS ---

  int init_tls(void* ssl_ctx) {
    auto* ctx = static_cast<SSL_CTX*>(ssl_ctx);
    auto fail = [&](const std::string& what) {
      unsigned long e = ERR_get_error();
      char buf[256] = {};
      if (e) ERR_error_string_n(e, buf, sizeof buf);
      tls_error = what + (buf[0] ? std::string(": ") + buf : std::string());
      return -1;
    };
    ERR_clear_error();
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    if (SSL_CTX_use_certificate_chain_file(ctx, options.certificate.c_str()) != 1)
      return fail("cannot use the certificate " + options.certificate);
    if (SSL_CTX_use_PrivateKey_file(ctx, options.key.c_str(), SSL_FILETYPE_PEM) != 1)
      return fail("cannot use the key " + options.key);
    if (SSL_CTX_check_private_key(ctx) != 1)
      return fail("the key " + options.key + " does not belong to the certificate");
    return 1;
  }
};

namespace {

WebServer::Impl* impl_of(const mg_connection* c) {
  return static_cast<WebServer::Impl*>(mg_get_user_data(mg_get_context(c)));
}

int on_begin_request(mg_connection* c) {
  return impl_of(c)->begin_request(c);
}
int on_log(const mg_connection*, const char*) {
  return 1;  // civetweb's own log lines stay out of the panel's stderr
}
int on_init_tls(void* ssl_ctx, void* user) {
  return static_cast<WebServer::Impl*>(user)->init_tls(ssl_ctx);
}
int on_socket_connect(const mg_connection* c, void*) {
  return impl_of(c)->socket_connect(c);
}
void on_socket_ready(mg_connection* c, void*) {
  impl_of(c)->socket_ready(c);
}
int on_socket_data(mg_connection* c, int bits, char* data, size_t size, void*) {
  return impl_of(c)->socket_data(c, bits, data, size);
}
void on_socket_close(const mg_connection* c, void*) {
  impl_of(c)->socket_close(c);
}

}  // namespace

WebServer::WebServer(SocketSide* sockets) : impl_(std::make_unique<Impl>()) {
  impl_->sockets = sockets;
}

WebServer::~WebServer() {
  stop();
}

bool WebServer::start(const ServerOptions& options, std::string* error) {
  Impl& s = *impl_;
  s.options = options;
  s.tls = !options.certificate.empty() || !options.key.empty();
  if (s.tls && (options.certificate.empty() || options.key.empty())) {
    *error = "[web] certificate and key go together: TLS needs both";
    return false;
  }
  const unsigned features = MG_FEATURES_WEBSOCKET | (s.tls ? MG_FEATURES_TLS : 0);
  if (mg_check_feature(features) != features) {
    *error = s.tls ? "this civetweb has no TLS" : "this civetweb has no WebSocket";
    return false;
  }
  if (s.tls && !load_tls_shims(error)) return false;
  mg_init_library(features);
  s.library_up = true;
  // civetweb times its writes by the request timeout.
  const std::string write_timeout = std::to_string(options.write_timeout_ms);
  std::string ports =
      options.listen.host + ":" + std::to_string(options.listen.port) + (s.tls ? "s" : "");
  const char* config[] = {"listening_ports",
                          ports.c_str(),
                          "num_threads",
                          kThreads,
                          "request_timeout_ms",
                          write_timeout.c_str(),
                          "websocket_timeout_ms",
                          kSocketLookMs,
                          "tcp_nodelay",
                          "1",
                          "enable_directory_listing",
                          "no",
                          "access_control_allow_origin",
                          "",
                          s.tls ? "ssl_protocol_version" : nullptr,
                          "4",
                          nullptr};
  mg_callbacks callbacks{};
  callbacks.begin_request = on_begin_request;
  callbacks.log_message = on_log;
  if (s.tls) callbacks.init_ssl = on_init_tls;
  char text[256] = {};
  unsigned code = 0;
  mg_error_data err{&code, text, sizeof text};
  mg_init_data init{&callbacks, &s, config};
  s.ctx = mg_start2(&init, &err);
  if (!s.ctx) {
    *error = "cannot serve on " + ports.substr(0, ports.size() - (s.tls ? 1 : 0)) + ": " +
             (!s.tls_error.empty() ? s.tls_error
              : text[0]            ? std::string(text)
                                   : "civetweb failed");
    stop();
    return false;
  }
  mg_server_port listening[2];
  if (mg_get_server_ports(s.ctx, 2, listening) >= 1) s.port = listening[0].port;
  mg_set_websocket_handler(s.ctx, std::string(kSocketPath).c_str(), on_socket_connect,
                           on_socket_ready, on_socket_data, on_socket_close, nullptr);
  return true;
}

void WebServer::stop(int drain_ms) {
  Impl& s = *impl_;
  if (s.ctx) {
    {
      std::unique_lock<std::mutex> lock(s.writers_mu);
      s.writers_done.wait_for(lock, std::chrono::milliseconds(drain_ms),
                              [&] { return s.writers == 0; });
    }
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
      mg_stop(s.ctx);
      stopped = true;
    });
    while (!stopped) {
      wake_accept_loop(s.options.listen, s.port);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    stopper.join();
  }
  s.ctx = nullptr;
  if (s.library_up) mg_exit_library();
  s.library_up = false;
}

int WebServer::port() const {
  return impl_->port;
}

bool WebServer::tls() const {
  return impl_->tls;
}

std::string WebServer::url(bool with_token) const {
  std::string u = std::string(impl_->tls ? "https://" : "http://") +
                  url_host(impl_->options.listen) + ":" + std::to_string(impl_->port) + "/";
  if (with_token) u += "?token=" + impl_->options.token;
  return u;
}

}  // namespace pc::web
