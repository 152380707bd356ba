/* Stands in for libcrypto.so (its SONAME) when civetweb loads OpenSSL: everything from
   libcrypto.so.3, so that no development package is needed to run. */
#include <openssl/crypto.h>

const char* inkdesk_crypto_shim_version(void);
const char* inkdesk_crypto_shim_version(void) {
  return OpenSSL_version(OPENSSL_VERSION);
}
