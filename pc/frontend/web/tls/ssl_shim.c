/* Stands in for libssl.so (its SONAME) when civetweb loads OpenSSL: everything from libssl.so.3,
   and the one function civetweb asks for that OpenSSL 3 has only as a macro. */
#include <openssl/ssl.h>

#undef SSL_get_peer_certificate
X509* SSL_get_peer_certificate(const SSL* s);
X509* SSL_get_peer_certificate(const SSL* s) {
  return SSL_get1_peer_certificate(s);
}
