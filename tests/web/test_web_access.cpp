// The access rules of the web front-end as tables: the listen address, the Origin a WebSocket
// must come from, the token and where it may come from, the token file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "pc/frontend/web/access.h"
#include "tests/pc/test_dos_fixture.h"

namespace {

using pc::web::ListenAddress;

TEST(WebAccess, ListenAddresses) {
  const struct {
    const char* text;
    bool ok;
    const char* host;
    int port;
  } cases[] = {
      {"8740", true, "127.0.0.1", 8740},
      {"127.0.0.1:8740", true, "127.0.0.1", 8740},
      {"0.0.0.0:80", true, "0.0.0.0", 80},
      {" 192.168.1.20:65535 ", true, "192.168.1.20", 65535},
      {"127.0.0.1:0", true, "127.0.0.1", 0},
      {"65536", false, "", 0},
      {"", false, "", 0},
      {":8740", false, "", 0},
      {"localhost:8740", false, "", 0},
      {"[::1]:8740", false, "", 0},
      {"256.0.0.1:8740", false, "", 0},
      {"1.2.3:8740", false, "", 0},
      {"01.2.3.4:8740", false, "", 0},
      {"1.2.3.4:-1", false, "", 0},
      {"1.2.3.4:87a0", false, "", 0},
      {"1.2.3.4:123456", false, "", 0},
  };
  for (const auto& c : cases) {
    ListenAddress a;
    std::string error;
    EXPECT_EQ(pc::web::parse_listen(c.text, &a, &error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(a.host, c.host) << c.text;
      EXPECT_EQ(a.port, c.port) << c.text;
    } else {
      EXPECT_NE(error.find("expected"), std::string::npos) << c.text << ": " << error;
    }
  }
}

TEST(WebAccess, TheWebSocketComesFromThePageItself) {
  const struct {
    const char* origin;
    const char* host;
    bool tls, ok;
  } cases[] = {
      {"http://127.0.0.1:8740", "127.0.0.1:8740", false, true},
      {"HTTP://Printer.Local:8740", "printer.local:8740", false, true},
      {"https://127.0.0.1:8740", "127.0.0.1:8740", true, true},
      {"http://127.0.0.1:8740", "127.0.0.1:8740", true, false},  // scheme of the other server
      {"https://127.0.0.1:8740", "127.0.0.1:8740", false, false},
      {"http://127.0.0.1:8741", "127.0.0.1:8740", false, false},
      {"http://127.0.0.1", "127.0.0.1:8740", false, false},
      {"http://evil.example", "127.0.0.1:8740", false, false},
      {"http://127.0.0.1:8740.evil.example", "127.0.0.1:8740", false, false},
      {"null", "127.0.0.1:8740", false, false},
      {"", "127.0.0.1:8740", false, false},
      {"http://", "", false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pc::web::origin_allowed(c.origin, c.host, c.tls), c.ok) << c.origin << " " << c.host;
}

TEST(WebAccess, TheTokenAndWhereItMayCome) {
  const std::string t = "0123456789abcdef0123456789abcdef";
  EXPECT_TRUE(pc::web::token_matches(t, t));
  EXPECT_FALSE(pc::web::token_matches(t.substr(0, 31), t));
  EXPECT_FALSE(pc::web::token_matches(t + "0", t));
  EXPECT_FALSE(pc::web::token_matches("", ""));  // no token set lets nobody in
  EXPECT_TRUE(pc::web::authorized({t, "", ""}, t));
  EXPECT_TRUE(pc::web::authorized({"", t, ""}, t));
  EXPECT_TRUE(pc::web::authorized({"", "", "Bearer " + t}, t));
  EXPECT_FALSE(pc::web::authorized({"", "", t}, t));
  EXPECT_FALSE(pc::web::authorized({"x", "y", "Bearer z"}, t));
  const struct {
    const char* header;
    const char* token;
  } bearer[] = {{"Bearer abc", "abc"}, {"bearer  abc ", "abc"}, {"BEARER\tabc", ""},
                {"Basic abc", ""},     {"Bearer", ""},          {"Bearer ", ""}};
  for (const auto& b : bearer) EXPECT_EQ(pc::web::bearer_token(b.header), b.token) << b.header;
  EXPECT_EQ(pc::web::cookie_value(8740, "tok", false),
            "inkdesk_8740=tok; Path=/; HttpOnly; SameSite=Strict");
  EXPECT_EQ(pc::web::cookie_value(8740, "tok", true),
            "inkdesk_8740=tok; Path=/; HttpOnly; SameSite=Strict; Secure");
}

TEST(WebAccess, FreshTokensAreLongAndDiffer) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    std::string error, t = pc::web::make_token(&error);
    ASSERT_EQ(t.size(), 2 * pc::web::kTokenBytes) << error;
    EXPECT_TRUE(pc::web::token_well_formed(t));
    seen.insert(t);
  }
  EXPECT_EQ(seen.size(), 50u);
}

TEST(WebAccess, TheTokenFile) {
  dostest::TempDir tmp;
  const std::string path = tmp.path().string() + "/token";
  std::string token, again, error;
  bool created = false;
  ASSERT_TRUE(pc::web::token_from_file(path, &token, &created, &error)) << error;
  EXPECT_TRUE(created);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_TRUE(pc::web::token_from_file(path, &again, &created, &error)) << error;
  EXPECT_FALSE(created);
  EXPECT_EQ(again, token);

  const struct {
    const char* text;
    unsigned mode;
    const char* why;  // empty: taken
  } cases[] = {
      {"my-own-token_0123456789\n", 0600, ""},
      {"  padded-token-0123456789  \r\n", 0400, ""},
      {"short\n", 0600, "expected one token"},
      {"two tokens here 0123456789\n", 0600, "expected one token"},
      {"\n", 0600, "expected one token"},
      {"0123456789abcdef0123\n", 0640, "others may read it"},
      {"0123456789abcdef0123\n", 0604, "others may read it"},
  };
  for (const auto& c : cases) {
    const std::string p = tmp.path().string() + "/case";
    std::filesystem::remove(p);
    std::ofstream(p) << c.text;
    chmod(p.c_str(), c.mode);
    error.clear();
    bool ok = pc::web::token_from_file(p, &token, &created, &error);
    EXPECT_EQ(ok, std::string(c.why).empty()) << c.text << error;
    if (!ok) {
      EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
  }
  EXPECT_FALSE(pc::web::token_from_file(tmp.path().string(), &token, &created, &error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  EXPECT_FALSE(
      pc::web::token_from_file(tmp.path().string() + "/no/such/token", &token, &created, &error));
  EXPECT_NE(error.find("cannot create it"), std::string::npos) << error;
}

}  // namespace
