#pragma once
// Extra GET routes of the web front-end's server (a status document, metrics), registered at
// start-up as the front-ends are: a namespace-scope constant of the library that brings a route
// calls add_http_route, which returns true.
//
// The server answers a request for a route only after its access check: a request without the
// access token never reaches a route and gets unauthorized_answer() instead. Scrapers and scripts
// present the token as `Authorization: Bearer <token>` (or `?token=<token>`); with
// `[web] token_file` it stays the same across restarts.
//
// A route runs on one of the server's threads, never the machine's, and may run on several at
// once: it reads only state that is safe to read there (a copy it keeps under a lock of its own).
#include <string>
#include <string_view>

namespace pc {

struct HttpAnswer {
  int status;  // 200, 503, ...
  std::string content_type;
  std::string body;
};
using HttpRoute = HttpAnswer (*)();

// path is matched exactly ("/api/status"); false when the path is taken, by an earlier route or
// by the server's own pages ("/", "/ws", ...), or is no absolute path.
bool add_http_route(const char* path, HttpRoute route);
// The route for a path, nullptr when there is none.
HttpRoute find_http_route(std::string_view path);

// What every request without the access token gets, whatever its path: nothing of the panel.
HttpAnswer unauthorized_answer();

}  // namespace pc
