#pragma once
// Who may use the web front-end: the access token (made at start from the system's random source,
// or kept in a token file), where a request may carry it, the Origin a WebSocket must come from,
// and the address the server listens on. Plain functions on strings, so that the rules are
// tested as tables; the server only gathers the strings.
#include <string>
#include <string_view>

namespace pc::web {

inline constexpr int kDefaultPort = 8740;
inline constexpr char kDefaultListen[] = "127.0.0.1:8740";
// 128 bits from the random source, as 32 hex digits.
inline constexpr size_t kTokenBytes = 16;
// A token a user wrote into a token file: 16 to 128 characters of [A-Za-z0-9_-].
inline constexpr size_t kTokenMinChars = 16, kTokenMaxChars = 128;

// A fresh token; empty and *error when the random source fails.
std::string make_token(std::string* error);
bool token_well_formed(std::string_view token);
// Constant-time comparison, so that the time an answer takes tells nothing of the token.
bool token_matches(std::string_view given, std::string_view token);

// The token a request carries: its cookie, its ?token= or its Authorization: Bearer header.
// Any of them matching lets it in.
struct Presented {
  std::string_view cookie, query, authorization;
};
bool authorized(const Presented& p, std::string_view token);
// The token of an "Authorization: Bearer <token>" header value, or empty.
std::string_view bearer_token(std::string_view authorization);

// The cookie that keeps the token: one name per port, so that two panels on one host (each its
// own port) do not overwrite each other's cookie.
std::string cookie_name(int port);
// The Set-Cookie value: HttpOnly, SameSite=Strict, Path=/, Secure under TLS.
std::string cookie_value(int port, std::string_view token, bool tls);

// A WebSocket must come from the page itself: its Origin is the scheme and the same host:port
// as the request's Host header (letter case aside). A missing Origin or Host is refused.
bool origin_allowed(std::string_view origin, std::string_view host, bool tls);

// [ADDR:]PORT, an IPv4 address (Debian's civetweb is built without IPv6); a port alone listens
// on 127.0.0.1. Port 0 takes a free port (the tests do).
struct ListenAddress {
  std::string host;
  int port = 0;
};
bool parse_listen(std::string_view text, ListenAddress* out, std::string* error);
// A host as a URL shows it: the machine's name for 0.0.0.0.
std::string url_host(const ListenAddress& a);

// The token of a token file: read when it exists (a regular file readable by its owner alone,
// holding one well-formed token), else made and written there with mode 0600. false and *error
// otherwise; *created says which.
bool token_from_file(const std::string& path, std::string* token, bool* created,
                     std::string* error);

}  // namespace pc::web
