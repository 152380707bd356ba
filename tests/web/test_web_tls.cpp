// The server over TLS with a configured certificate and key: the page only over TLS, the cookie
// Secure, the WebSocket only from the https origin; and a clear error for a key that does not
// belong to the certificate.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <string>

#include "pc/frontend/web/server/web_server.h"
#include "tests/pc/test_dos_fixture.h"
#include "tests/web/web_client.h"

namespace {

using webtest::kToken;

// A self-signed certificate for 127.0.0.1 and its key, written as PEM files.
void make_certificate(const std::string& cert, const std::string& key) {
  EVP_PKEY* pkey = EVP_EC_gen("P-256");
  ASSERT_NE(pkey, nullptr);
  X509* x = X509_new();
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
  X509_gmtime_adj(X509_getm_notBefore(x), -60);
  X509_gmtime_adj(X509_getm_notAfter(x), 3600);
  X509_set_pubkey(x, pkey);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(x, name);
  ASSERT_GT(X509_sign(x, pkey, EVP_sha256()), 0);
  FILE* f = std::fopen(cert.c_str(), "w");
  PEM_write_X509(f, x);
  std::fclose(f);
  f = std::fopen(key.c_str(), "w");
  PEM_write_PrivateKey(f, pkey, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(f);
  X509_free(x);
  EVP_PKEY_free(pkey);
}

TEST(WebTls, ThePageOverTlsWithASecureCookie) {
  dostest::TempDir tmp;
  const std::string dir = tmp.path().string();
  make_certificate(dir + "/cert.pem", dir + "/key.pem");
  webtest::NoSockets sockets;
  pc::web::WebServer server(&sockets);
  pc::web::ServerOptions o = webtest::loopback(kToken);
  o.certificate = dir + "/cert.pem";
  o.key = dir + "/key.pem";
  std::string error;
  ASSERT_TRUE(server.start(o, &error)) << error;
  EXPECT_TRUE(server.tls());
  EXPECT_EQ(server.url(true).rfind("https://127.0.0.1:", 0), 0u) << server.url(true);
  const int port = server.port();
  webtest::Reply r = webtest::request(port, std::string("/?token=") + kToken, "", "GET", true);
  EXPECT_EQ(r.status, 303);
  EXPECT_EQ(r.header("Set-Cookie"), pc::web::cookie_value(port, kToken, true));
  EXPECT_NE(r.header("Set-Cookie").find("; Secure"), std::string::npos);
  EXPECT_EQ(webtest::request(port, "/", "", "GET", true).status, 401);
  EXPECT_EQ(webtest::request(port, "/", "", "GET", false).status, 0) << "no plain HTTP";
  const std::string upgrade =
      "Cookie: " + pc::web::cookie_name(port) + "=" + kToken +
      "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nOrigin: http://127.0.0.1:" +
      std::to_string(port) + "\r\n";
  EXPECT_EQ(webtest::request(port, "/ws", upgrade, "GET", true).status, 403)
      << "the plain origin is not the page's";
}

TEST(WebTls, AKeyOfAnotherCertificateIsRefused) {
  dostest::TempDir tmp;
  const std::string dir = tmp.path().string();
  make_certificate(dir + "/a.pem", dir + "/a.key");
  make_certificate(dir + "/b.pem", dir + "/b.key");
  webtest::NoSockets sockets;
  pc::web::WebServer server(&sockets);
  pc::web::ServerOptions o = webtest::loopback(kToken);
  o.certificate = dir + "/a.pem";
  o.key = dir + "/b.key";
  std::string error;
  EXPECT_FALSE(server.start(o, &error));
  EXPECT_NE(error.find("cannot use the key " + dir + "/b.key"), std::string::npos) << error;
  EXPECT_NE(error.find("mismatch"), std::string::npos) << error;
}

}  // namespace
