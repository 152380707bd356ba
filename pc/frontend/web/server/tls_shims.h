#pragma once
// Debian's civetweb 1.15 loads OpenSSL itself, at run time, by the development names libssl.so
// and libcrypto.so (there only with libssl-dev), and asks it for SSL_get_peer_certificate,
// which OpenSSL 3 has only as a macro: its first TLS connection calls a null pointer. Two small
// stand-ins built with the program (pc/frontend/web/tls/), loaded under those names before
// civetweb looks, hand it OpenSSL 3 with the missing function. They are built into the program
// and loaded from memory, so that nothing has to be installed beside it.
#include <string>

namespace pc::web {

// Once a process; false and *error when they cannot be loaded (TLS is then not available).
bool load_tls_shims(std::string* error);

}  // namespace pc::web
