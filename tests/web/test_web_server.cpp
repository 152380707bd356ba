// The server in front of the page: nothing without the token, wherever it is asked for; the
// token taken from a cookie, the address or a Bearer header; the address's token moved into a
// cookie; the WebSocket only from the page's own origin; added routes behind the same check.
#include <gtest/gtest.h>

#include <string>

#include "pc/frontend/frontend.h"
#include "pc/frontend/web/routes.h"
#include "pc/frontend/web/server/web_frontend.h"
#include "pc/frontend/web/server/web_server.h"
#include "tests/web/web_client.h"

namespace {

using webtest::kToken;

// A plain function, so that the route table's entry can be compared with it by address further
// down.
pc::HttpAnswer test_route() {
  return {200, "text/plain; charset=utf-8", "route answer\n"};
}
// Runs while the program's globals are set up, so the route is there before any test starts a
// server. The result is kept for the WebRoutes test to check.
const bool kRouteAdded = pc::add_http_route("/test-route", test_route);

class WebServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::web::ServerOptions o = webtest::loopback(kToken);
    std::string error;
    ASSERT_TRUE(server_.start(o, &error)) << error;
    // The port is known only once the server has started, and cookie() depends on it.
    port_ = server_.port();
    ASSERT_GT(port_, 0);
  }
  // The port is part of the cookie's name because browsers do not keep cookies apart by port: two
  // panels on one host would otherwise overwrite each other's. The line break at the end lets the
  // tests join headers by simple concatenation.
  std::string cookie() const {
    return "Cookie: " + pc::web::cookie_name(port_) + "=" + kToken + "\r\n";
  }
  // Comes before server_, which holds a pointer to it, and so outlives it.
  webtest::NoSockets sockets_;
  pc::web::WebServer server_{&sockets_};
  int port_ = 0;
};

TEST_F(WebServerTest, NothingWithoutTheToken) {
  // The right name and the right length, so only the value can be the reason for the refusal.
  const std::string wrong =
      "Cookie: " + pc::web::cookie_name(port_) + "=" + std::string(32, 'f') + "\r\n";
  // A path that does not exist is listed too: without the token it answers 401 like the others,
  // not 404, so the answer does not tell which paths there are. The Basic header carries the right
  // token under the wrong scheme, and the /ws case is a complete upgrade that lacks nothing but
  // the token.
  const struct {
    std::string path, headers;
  } cases[] = {
      {"/", ""},
      {"/inkdesk.js", ""},
      {"/session", ""},
      {"/test-route", ""},
      {"/no-such-page", ""},
      {"/?token=0123456789abcdef0123456789abcdee", ""},  // one digit off
      {"/?token=", ""},
      {"/", wrong},
      {"/", "Cookie: inkdesk_1=" + std::string(kToken) + "\r\n"},  // another port's cookie
      {"/", "Authorization: Basic " + std::string(kToken) + "\r\n"},
      {"/ws",
       "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"},
  };
  for (const auto& c : cases) {
    webtest::Reply r = webtest::request(port_, c.path, c.headers);
    EXPECT_EQ(r.status, 401) << c.path << " " << c.headers;
    // The same body everywhere, the added route included, and no cookie is handed out with a
    // refusal.
    EXPECT_EQ(r.body, pc::unauthorized_answer().body) << c.path;
    EXPECT_EQ(r.header("WWW-Authenticate"), "Bearer realm=\"inkdesk\"");
    EXPECT_EQ(r.header("Set-Cookie"), "");
  }
}

TEST_F(WebServerTest, TheTokenFromACookieTheAddressOrABearerHeader) {
  // The scheme's name may be in either case, and spaces around the token are ignored. On an added
  // route a token in the address is answered directly with 200, without the redirect that "/"
  // makes. Once the token is right, the unknown path gets its 404 and a plain request to /ws its
  // 400.
  const struct {
    std::string path, headers;
    int status;
  } cases[] = {
      {"/", cookie(), 200},
      {"/inkdesk.js", cookie(), 200},
      {"/inkdesk.css", cookie(), 200},
      {"/session", cookie(), 204},
      {"/favicon.ico", cookie(), 204},
      {"/test-route", cookie(), 200},
      {"/test-route?token=" + std::string(kToken), "", 200},
      {"/test-route", "Authorization: Bearer " + std::string(kToken) + "\r\n", 200},
      {"/test-route", "Authorization: bearer  " + std::string(kToken) + " \r\n", 200},
      {"/no-such-page", cookie(), 404},
      {"/ws", cookie(), 400},  // not an upgrade
  };
  for (const auto& c : cases) {
    webtest::Reply r = webtest::request(port_, c.path, c.headers);
    EXPECT_EQ(r.status, c.status) << c.path << " " << c.headers;
    // Holds for the errors as well as the pages, so nothing given out behind the token stays in a
    // cache.
    EXPECT_EQ(r.header("Cache-Control"), "no-store") << c.path;
  }
  webtest::Reply route = webtest::request(port_, "/test-route", cookie());
  EXPECT_EQ(route.body, "route answer\n");
  EXPECT_EQ(route.header("Content-Type"), "text/plain; charset=utf-8");
  webtest::Reply page = webtest::request(port_, "/", cookie());
  EXPECT_NE(page.body.find("/inkdesk.js"), std::string::npos);
  EXPECT_NE(page.header("Content-Security-Policy").find("default-src 'none'"), std::string::npos);
  EXPECT_EQ(page.header("X-Frame-Options"), "DENY");
  EXPECT_EQ(page.header("Access-Control-Allow-Origin"), "");
}

TEST_F(WebServerTest, TheAddressTokenBecomesACookieAndLeavesTheAddress) {
  // The 303 sends the browser to "/" without the query, and the cookie set in the same answer
  // carries the token from then on. HttpOnly keeps it from the page's scripts, and SameSite=Strict
  // keeps it off requests that other sites start.
  webtest::Reply r = webtest::request(port_, "/?token=" + std::string(kToken));
  EXPECT_EQ(r.status, 303);
  EXPECT_EQ(r.header("Location"), "/");
  EXPECT_EQ(r.header("Set-Cookie"), pc::web::cookie_value(port_, kToken, false));
  EXPECT_NE(r.header("Set-Cookie").find("HttpOnly"), std::string::npos);
  EXPECT_NE(r.header("Set-Cookie").find("SameSite=Strict"), std::string::npos);
}

TEST_F(WebServerTest, OnlyGetAndHead) {
  // The cookie is right, so the method alone causes the 405, on the server's own pages and on
  // added routes alike.
  EXPECT_EQ(webtest::request(port_, "/", cookie(), "POST").status, 405);
  EXPECT_EQ(webtest::request(port_, "/test-route", cookie(), "DELETE").status, 405);
  // HEAD gives the status a GET would, but the route's text is left out.
  webtest::Reply head = webtest::request(port_, "/test-route", cookie(), "HEAD");
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.body, "");
}

TEST_F(WebServerTest, TheWebSocketOnlyFromThePagesOrigin) {
  // Sent with a good cookie, so the handshake is complete and the origin is all that is left to
  // refuse.
  const std::string upgrade =
      "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
  const std::string here = "127.0.0.1:" + std::to_string(port_);
  // No origin at all, another host, the right host under https, the right host on another port,
  // and the "null" that browsers send for an opaque origin. Scheme, host and port all have to
  // match, and the answer is 403 because the token itself was accepted.
  const std::string origins[] = {"", "Origin: http://evil.example\r\n",
                                 "Origin: https://" + here + "\r\n",
                                 "Origin: http://127.0.0.1:1\r\n", "Origin: null\r\n"};
  for (const std::string& origin : origins) {
    EXPECT_EQ(webtest::request(port_, "/ws", cookie() + upgrade + origin).status, 403) << origin;
  }
}

// This program links the page, as the screen programs do: it is in the front-end table.
TEST(FrontendTable, ThePageIsThereWhereItsLibraryIsLinked) {
  std::vector<std::string> names;
  for (const pc::FrontendInfo& f : pc::frontends()) names.emplace_back(f.name);
  // Compares the whole list in order, so one more front-end linked into this program would fail
  // here.
  EXPECT_EQ(names, (std::vector<std::string>{"headless", pc::kWebFrontend}));
}

TEST(WebRoutes, ARouteTakesNoPathTheServerOrAnotherRouteHas) {
  EXPECT_TRUE(kRouteAdded);
  // The path alone decides: even the same function cannot be added to it twice.
  EXPECT_FALSE(pc::add_http_route("/test-route", test_route));
  // The server's own paths come first, then two that are no absolute path.
  for (const char* own :
       {"/", "/ws", "/inkdesk.js", "/inkdesk.css", "/session", "/favicon.ico", "relative", ""})
    EXPECT_FALSE(pc::add_http_route(own, test_route)) << own;
  EXPECT_EQ(pc::find_http_route("/test-route"), test_route);
  // Paths match exactly, so a slash at the end makes another path.
  EXPECT_EQ(pc::find_http_route("/test-route/"), nullptr);
  EXPECT_EQ(pc::unauthorized_answer().status, 401);
}

TEST(WebServerStart, AClearErrorWhenItCannotServe) {
  webtest::NoSockets sockets;
  pc::web::WebServer first(&sockets), second(&sockets);
  pc::web::ServerOptions o = webtest::loopback(kToken);
  std::string error;
  ASSERT_TRUE(first.start(o, &error)) << error;
  // The second server asks for the very port the first one was given and still holds.
  o.listen.port = first.port();
  EXPECT_FALSE(second.start(o, &error));
  EXPECT_NE(error.find("cannot serve on 127.0.0.1:" + std::to_string(first.port())),
            std::string::npos)
      << error;
  pc::web::WebServer half(&sockets);
  // Back to any free port, so the clash above cannot hide the certificate's error.
  o.listen.port = 0;
  o.certificate = "/nonexistent.pem";
  EXPECT_FALSE(half.start(o, &error));
  EXPECT_NE(error.find("certificate and key go together"), std::string::npos) << error;
  // Now the pair is complete and the check for a missing half passes; the failure comes from the
  // files, which do not exist. The same object is started again, so a failed start must leave it
  // able to try once more.
  o.key = "/nonexistent.key";
  EXPECT_FALSE(half.start(o, &error));
  EXPECT_NE(error.find("cannot use the certificate /nonexistent.pem"), std::string::npos) << error;
}

}  // namespace
