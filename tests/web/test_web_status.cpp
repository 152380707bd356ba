// The status routes on the real server: the program's status object and its metrics behind the
// access token (a Bearer header or ?token=, as a scraper sends it), 503 before the program
// posted and once its machine is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pc/frontend/metrics.h"
#include "pc/frontend/web/server/web_server.h"
#include "pc/frontend/web/status_answers.h"
#include "pc/machine.h"
#include "pc/status_board.h"
#include "tests/web/web_client.h"

namespace {

constexpr char kToken[] = "fedcba9876543210fedcba9876543210";

pc::PrinterStatus low_ink() {
  pc::PrinterStatus s;
  s.json = "{\"port\":1,\"endpoint\":\"sim\",\"status\":0}";
  s.port = 1;
  s.endpoint = "sim";
  s.text = "Printer is Ready";
  s.ready = true;
  s.cartridge = "black";
  s.ink = {{"black", 1}};
  s.last_success = 1767225600;
  return s;
}

class WebStatus : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::web::ServerOptions o = webtest::loopback(kToken);
    std::string error;
    ASSERT_TRUE(server_.start(o, &error)) << error;
  }
  webtest::Reply get(const std::string& path, const std::string& headers = "") {
    return webtest::request(server_.port(), path, headers);
  }
  const std::string bearer = "Authorization: Bearer " + std::string(kToken) + "\r\n";
  webtest::NoSockets sockets_;
  pc::web::WebServer server_{&sockets_};
};

TEST_F(WebStatus, TheObjectAndTheMetricsOfWhatTheProgramPosted) {
  auto m = std::make_unique<pc::Machine>();
  {
    pc::CurrentMachine use(*m);
    pc::post_status(low_ink());
  }
  webtest::Reply status = get("/api/status", bearer);
  EXPECT_EQ(status.status, 200);
  EXPECT_EQ(status.header("Content-Type"), "application/json");
  EXPECT_EQ(status.body, low_ink().json + "\n");

  for (const std::string& path :
       {std::string("/metrics"), "/metrics?token=" + std::string(kToken)}) {
    webtest::Reply metrics = get(path, path == "/metrics" ? bearer : "");
    EXPECT_EQ(metrics.status, 200) << path;
    EXPECT_EQ(metrics.header("Content-Type"), pc::kMetricsType) << path;
    EXPECT_EQ(metrics.body, pc::metrics_text(low_ink())) << path;
  }

  m.reset();  // the program is gone: nothing is served of it
  EXPECT_EQ(get("/api/status", bearer).status, 503);
  EXPECT_EQ(get("/metrics", bearer).status, 503);
}

TEST_F(WebStatus, NothingWithoutTheTokenAndNotYetBeforeThePost) {
  pc::Machine m;
  pc::CurrentMachine use(m);
  for (const char* path : {"/api/status", "/metrics"}) {
    EXPECT_EQ(get(path).status, 401) << path;
    EXPECT_EQ(get(path, "Authorization: Bearer " + std::string(32, '0') + "\r\n").status, 401);
    const webtest::Reply r = get(path, bearer);
    EXPECT_EQ(r.status, 503) << path;
    EXPECT_NE(r.body.find("not been polled yet"), std::string::npos) << r.body;
  }
  pc::post_status(low_ink());
  for (const char* path : {"/api/status", "/metrics"}) {
    EXPECT_EQ(get(path).status, 401) << path;
    EXPECT_EQ(get(path).body, pc::unauthorized_answer().body) << path;
  }
}

}  // namespace
