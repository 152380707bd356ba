// The web front-end on a machine, with plain WebSocket clients as browsers: the driver's keys
// and mouse reach the BIOS and the mouse driver at the machine's idle points, a watcher's do
// not, every browser gets the screen and the tones, the end says goodbye; and a browser that
// stops reading is dropped while the others go on.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "pc/frontend/scanout.h"
#include "pc/frontend/web/hub.h"
#include "pc/frontend/web/server/web_frontend.h"
#include "pc/frontend/web/server/web_server.h"
#include "pc/keyboard.h"
#include "pc/keytable.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/services.h"
#include "tests/web/ws_client.h"

namespace {

using webtest::WsClient;

// BIOS video function 0 takes the mode in AL. Assigning a byte to ax leaves AH zero, which selects
// that function. The call names no machine, so it relies on one being current, as the fixture's
// use_ arranges.
void set_mode(uint8_t mode) {
  pc::Regs r;
  r.ax = mode;
  pc::int10(r);
}

// Idles the machine as a program waiting for input does, until done() or ms have passed.
template <class Done>
bool idle_until(pc::Machine& m, Done done, int ms = 5000) {
  // The condition is tested before the clock, so one that already holds needs no idle call. The
  // deadline is only looked at between calls, so done() should return quickly: the tests pass it
  // waits of 0 ms.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    m.idle();
  }
  return true;
}

// Each test gets a machine whose web front-end listens on a port the system chose. The address
// line printed at the start is the only source of port_ and token_, so SetUp fails if its wording
// changes.
class WebFrontendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Capturing has to begin before the front-end is made, since making it prints the address, and
    // it ends before the first assertion that may leave SetUp.
    testing::internal::CaptureStderr();
    std::string error;
    auto fe = pc::make_web_frontend(m_, settings_, &error);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(fe) << error;
    // The machine owns the front-end from here on; the tests reach it through m_.frontend().
    m_.set_frontend(std::move(fe));
    std::smatch found;
    // The matches point into said, which therefore has to stay alive until the port and the token
    // are copied out.
    ASSERT_TRUE(std::regex_search(said, found,
                                  std::regex(": the panel is at http://127\\.0\\.0\\.1:([0-9]+)/"
                                             "\\?token=([0-9a-f]{32})\\n")))
        << said;
    port_ = std::stoi(found[1]);
    token_ = found[2];
  }

  // Port 0 asks the system for a free port, so test runs side by side do not collide.
  pc::Settings settings_ = pc::Settings::parse(
      "[display]\nfrontend = web\n[web]\nlisten = 127.0.0.1:0\n[clock]\nmode = real\n");
  pc::Machine m_{settings_};
  // Declared after m_, so it is set up once the machine exists and is gone before the machine is.
  pc::CurrentMachine use_{m_};
  int port_ = 0;
  std::string token_;
};

TEST_F(WebFrontendTest, TheDriverDrivesEveryoneSeesAndHears) {
  set_mode(0x12);
  pc::vram_plane(0)[80 * 100 + 10] = 0xFF;  // something to see
  WsClient driver, watcher;
  ASSERT_TRUE(driver.connect(port_, token_)) << driver.error_;
  // Waiting here settles who drives: the watcher connects only after the first browser has been
  // given the wheel.
  ASSERT_TRUE(driver.wait([](WsClient& c) { return c.last_state() == "state driver 1 0 0"; }));
  ASSERT_TRUE(watcher.connect(port_, token_)) << watcher.error_;
  pc::IndexFrame now;
  scanout_indexes(m_, now);
  // Holds now by reference, so the same check serves again after the second scanout.
  auto shows_now = [&](WsClient& c) { return c.screen.pixels == now.pixels && !c.bad_frame; };
  // The waits are 0 ms because the machine stands still while this thread blocks; only the idle
  // calls between them let it send the picture.
  ASSERT_TRUE(
      idle_until(m_, [&] { return driver.wait(shows_now, 0) && watcher.wait(shows_now, 0); }));
  EXPECT_EQ(watcher.last_state(), "state watcher 1 0 0");

  // Sent before the driver's key, so that a wrongly accepted KeyQ has every chance to show up in
  // the keyboard buffer.
  ASSERT_TRUE(watcher.send("key KeyQ 0"));
  ASSERT_TRUE(driver.send("key KeyX 8"));  // Alt-X
  ASSERT_TRUE(idle_until(m_, [&] { return m_.keyboard().pending() > 0; }));
  for (int i = 0; i < 20; ++i) m_.idle();  // the watcher's key had its chance
  pc::Regs r;
  // Function 0 takes the key out of the buffer. Alt-X is scan code 0x2D with no character, hence
  // 0x2D00.
  r.ax = 0x0000;
  pc::int16(r);
  EXPECT_EQ(r.ax, 0x2D00);
  // Function 2 returns the shift flags in AL, which shows that the modifiers sent with the key
  // arrived as well.
  r.ax = 0x0200;
  pc::int16(r);
  EXPECT_EQ(r.al() & pc::kAlt, pc::kAlt);
  EXPECT_EQ(m_.keyboard().pending(), 0) << "the watcher's key reached the machine";

  ASSERT_TRUE(driver.send("move 100 50"));
  ASSERT_TRUE(driver.send("down 1 120 50"));
  // Button 1 of the message is bit 1 of the machine's mask, so the value is 2. The x of 120 comes
  // from the press itself, not from the move to 100 before it.
  ASSERT_TRUE(idle_until(m_, [&] { return m_.mouse().buttons() == 2; }));
  EXPECT_EQ(m_.mouse().x(), 120);
  ASSERT_TRUE(driver.send("up 1 120 50"));
  ASSERT_TRUE(idle_until(m_, [&] { return m_.mouse().buttons() == 0; }));

  pc::vram_plane(1)[80 * 200 + 20] = 0x0F;  // the screen changes: both see it
  scanout_indexes(m_, now);
  ASSERT_TRUE(
      idle_until(m_, [&] { return driver.wait(shows_now, 0) && watcher.wait(shows_now, 0); }));

  m_.frontend()->tone(880, 100);
  for (WsClient* c : {&driver, &watcher})
    EXPECT_TRUE(
        c->wait([](WsClient& x) { return !x.texts.empty() && x.texts.back() == "tone 880 100"; }));
  m_.frontend()->finish(m_, 0);
  for (WsClient* c : {&driver, &watcher}) {
    // Waiting for the close first means the goodbye, sent before it, is already the last text.
    EXPECT_TRUE(c->wait([](WsClient& x) { return x.closed; }));
    EXPECT_EQ(c->texts.back(), "bye The program has ended.");
  }
}

TEST_F(WebFrontendTest, NoFramesWhileTheScreenStandsStill) {
  set_mode(0x12);
  WsClient c;
  ASSERT_TRUE(c.connect(port_, token_)) << c.error_;
  ASSERT_TRUE(idle_until(m_, [&] { return c.wait([](WsClient& x) { return x.frames > 0; }, 0); }));
  // The count after the first picture is the mark to hold: the idle calls below may add neither a
  // frame nor a text.
  const size_t bytes = c.wait([](WsClient&) { return true; }, 0) ? c.bytes : 0;
  for (int i = 0; i < 40; ++i) m_.idle();  // a second of an idle program
  EXPECT_TRUE(c.wait([&](WsClient& x) { return x.bytes == bytes; }, 0)) << "bytes while idle";
  m_.frontend()->finish(m_, 0);  // the server closes: civetweb's client then ends at once
  EXPECT_TRUE(c.wait([](WsClient& x) { return x.closed; }));
}

// A WebSocket client that shakes hands and then never reads, with a small receive buffer.
int sleeper(int port, const std::string& token) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  int small = 4096;
  // Set before connecting, because the receive window is agreed on while the connection is set up.
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return -1;
  const std::string host = "127.0.0.1:" + std::to_string(port);
  // Host and Origin name the same address, since the server opens a WebSocket only for its own
  // page's origin.
  const std::string req = "GET /ws?token=" + token + " HTTP/1.1\r\nHost: " + host +
                          "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                          "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                          "Sec-WebSocket-Version: 13\r\nOrigin: http://" +
                          host + "\r\n\r\n";
  // The server's reply is left unread too, and takes up part of the small buffer. The caller
  // closes the descriptor; -1 means the connection or the request failed.
  if (::write(fd, req.data(), req.size()) != ssize_t(req.size())) return -1;
  return fd;
}

TEST(WebServerHub, ABrowserThatStopsReadingIsDroppedAndTheOthersGoOn) {
  // Declared before the server, which keeps a pointer to it, so the hub is destroyed last.
  pc::web::Hub hub;
  pc::web::WebServer server(&hub);
  pc::web::ServerOptions o;
  o.listen = {"127.0.0.1", 0};
  o.token = "0123456789abcdef0123456789abcdef";
  // Short, so that a write that gets stuck on the sleeper is given up well within the time the
  // test allows.
  o.write_timeout_ms = 300;
  std::string error;
  ASSERT_TRUE(server.start(o, &error)) << error;
  const int fd = sleeper(server.port(), o.token);
  ASSERT_GE(fd, 0);
  WsClient reader;
  ASSERT_TRUE(reader.connect(server.port(), o.token)) << reader.error_;
  ASSERT_TRUE(reader.wait([](WsClient& c) { return !c.last_state().empty(); }));
  EXPECT_EQ(hub.clients(), 2u);
  // Pictures of noise, which do not deflate: the sleeper's buffers fill at once.
  pc::IndexFrame f;
  f.width = 640, f.height = 480, f.palette = pc::kPalette16;
  f.pixels.resize(640 * 480);
  uint32_t noise = 1;
  auto slowest = std::chrono::milliseconds(0);
  // Stops as soon as the sleeper is gone, and after 60 pictures at the latest.
  for (int i = 0; i < 60 && hub.clients() == 2; ++i) {
    // The mask keeps the noise within the 16 colours. The generator runs on from picture to
    // picture, so each differs from the last nearly everywhere.
    for (uint8_t& p : f.pixels) p = uint8_t((noise = noise * 1103515245 + 12345) >> 16) & 15;
    const auto sent = std::chrono::steady_clock::now();
    hub.publish(f);
    // The wait allows three seconds but the limit on slowest is one: a delay is measured and
    // reported below instead of ending the loop here.
    ASSERT_TRUE(reader.wait([&](WsClient& c) { return c.screen.pixels == f.pixels; }, 3000))
        << "the reader did not get picture " << i;
    slowest = std::max(slowest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - sent));
  }
  // The last write to the sleeper may still be running into its timeout, so the drop gets up to
  // five more seconds.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (hub.clients() == 2 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(hub.clients(), 1u) << "the sleeper was not dropped";
  EXPECT_LT(slowest.count(), 1000) << "the reader waited on the sleeper";
  EXPECT_FALSE(reader.bad_frame);
  hub.end("done");
  EXPECT_TRUE(reader.wait([](WsClient& c) { return c.closed; }));
  ::close(fd);
}

}  // namespace
