// tessasim's server with many clients at once: idle ones, ones that never read, one too many,
// and the remote printer that must keep its answers coming through all of them.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "sim/wire.h"
#include "tests/sim/daemon_fixture.h"
#include "tests/sim/sim_helpers.h"

using namespace simtest;

namespace {

// A connection the test holds, known to be served: one request has had its answer.
int served_client(const std::string& path) {
  int fd = raw_connect(path);
  if (fd < 0) return -1;
  const Bytes f = sim::wire::frame(Bytes{sim::wire::kStatusRegister});
  sim::wire::Bytes reply;
  if (::send(fd, f.data(), f.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(f.size()) ||
      sim::wire::recv_frame(fd, &reply, 5000) != sim::wire::Recv::ok || reply.at(0) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Sends requests without ever reading the answers, for as long as the socket takes them.
void flood(int fd) {
  const Bytes f = sim::wire::frame(Bytes{sim::wire::kControl, 's', 't', 'a', 't', 'u', 's'});
  Bytes many;
  for (int i = 0; i < 2000; ++i) many.insert(many.end(), f.begin(), f.end());
  ::send(fd, many.data(), many.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// Reads until the daemon closes the connection; false when it is still open after `ms`.
bool closed_within(int fd, int ms) {
  uint8_t buf[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return false;
    const ssize_t k = recv(fd, buf, sizeof buf, 0);
    if (k <= 0) return true;
  }
}

TEST(SimDaemon, IdleAndNonReadingClientsNeverHoldUpTheOthers) {
  PrivateDir dir;
  Daemon d(dir.socket());
  d.start();
  std::string error;
  auto panel = sim::connect_remote(dir.socket(), &error);
  ASSERT_TRUE(panel) << error;
  ASSERT_EQ(ask(*panel, kOptions).size(), 26u);

  // Fifteen more: the idle ones send nothing after their first answer, the others keep sending
  // and never read, so the daemon's answers to them pile up.
  std::vector<int> held;
  for (int i = 0; i < sim::Server::kMaxClients - 1; ++i) {
    held.push_back(served_client(dir.socket()));
    ASSERT_GE(held.back(), 0) << i;
    if (i % 2) flood(held.back());
  }
  const auto t0 = std::chrono::steady_clock::now();
  for (int round = 0; round < 50; ++round) {
    for (int i = 1; i < static_cast<int>(held.size()); i += 2) flood(held[i]);
    ASSERT_EQ(ask(*panel, kOptions).size(), 26u) << round;  // each within the client's time-out
    std::string reply;
    ASSERT_TRUE(panel->control("status", &reply)) << round << ": " << reply;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(20));

  // The seventeenth hears why, in a frame, and the connection ends.
  int late = raw_connect(dir.socket());
  ASSERT_GE(late, 0);
  sim::wire::Bytes refusal;
  ASSERT_EQ(sim::wire::recv_frame(late, &refusal, 5000), sim::wire::Recv::ok);
  EXPECT_EQ(refusal.at(0), sim::wire::kRefused);
  EXPECT_NE(std::string(refusal.begin(), refusal.end()).find("too many clients"),
            std::string::npos);
  EXPECT_TRUE(closed_within(late, 5000));
  close(late);
  // A client on the printer interface says so at once, as a failed port, and does not wait.
  auto refused = sim::connect_remote(dir.socket(), &error);
  ASSERT_TRUE(refused) << error;
  const auto t1 = std::chrono::steady_clock::now();
  EXPECT_FALSE(refused->channel_open());
  EXPECT_EQ(refused->channel_status(), 0x1000);
  EXPECT_LT(std::chrono::steady_clock::now() - t1, std::chrono::seconds(2));
  EXPECT_NE(refused->link_problem().find("too many clients"), std::string::npos)
      << refused->link_problem();
  EXPECT_EQ(ask(*panel, kOptions).size(), 26u);
  EXPECT_EQ(panel->link_problem(), "");

  // A place that frees up is taken by the next newcomer.
  close(held.back());
  held.pop_back();
  int next = -1;
  for (int tries = 0; tries < 100 && next < 0; ++tries) {
    next = served_client(dir.socket());
    if (next < 0) poll(nullptr, 0, 20);  // the daemon has yet to see the close
  }
  EXPECT_GE(next, 0);
  if (next >= 0) close(next);
  for (int fd : held) close(fd);
  d.stop();
  EXPECT_GE(d.server->refused_full(), 2);
}

TEST(SimDaemon, SilentClientsAreClosedAfterTheTimeOutAndTheRemoteReconnects) {
  PrivateDir dir;
  Daemon d(dir.socket());
  d.server->set_idle_timeout_ms(100);
  d.start();
  std::string error;
  auto panel = sim::connect_remote(dir.socket(), &error);
  ASSERT_TRUE(panel) << error;
  EXPECT_EQ(drain(*panel).size(), 8u);
  std::vector<int> held;
  for (int i = 0; i < sim::Server::kMaxClients - 1; ++i) {
    held.push_back(served_client(dir.socket()));
    ASSERT_GE(held.back(), 0) << i;
  }
  const Bytes half = hex("00 00 00 05 09 73");  // a frame that never ends
  ::send(held[0], half.data(), half.size(), MSG_NOSIGNAL);
  for (int fd : held) {
    EXPECT_TRUE(closed_within(fd, 10000));
    close(fd);
  }
  // The panel's connection went quiet before any of them: it is gone too, and the next call
  // finds a new one without a failure.
  std::string reply;
  EXPECT_TRUE(panel->control("status", &reply)) << reply;
  EXPECT_EQ(panel->link_problem(), "");
  EXPECT_EQ(ask(*panel, kOptions).size(), 26u);
  d.stop();
  EXPECT_GE(d.server->idle_closed(), sim::Server::kMaxClients);
  EXPECT_EQ(d.server->refused_full(), 0);
}

// Clients that connected and went before the daemon's next round hold no place a newcomer needs,
// and what they sent is still carried out. The test runs the rounds itself, so that all of them
// are taken from the queue in the same round as the newcomer.
TEST(SimDaemon, ClientsThatHaveGoneLeaveTheirPlacesToANewcomer) {
  PrivateDir dir;
  Daemon d(dir.socket());
  for (int i = 0; i < sim::Server::kMaxClients; ++i) {
    int fd = raw_connect(dir.socket());
    ASSERT_GE(fd, 0) << i;
    if (i == 0) {
      const Bytes f = sim::wire::frame(Bytes{sim::wire::kControl, 'j', 'a', 'm', ' ', 'o', 'n'});
      ASSERT_EQ(::send(fd, f.data(), f.size(), MSG_NOSIGNAL), static_cast<ssize_t>(f.size()));
    }
    close(fd);
  }
  int fd = raw_connect(dir.socket());
  ASSERT_GE(fd, 0);
  const Bytes f = sim::wire::frame(Bytes{sim::wire::kStatusRegister});
  ASSERT_EQ(::send(fd, f.data(), f.size(), MSG_NOSIGNAL), static_cast<ssize_t>(f.size()));
  for (int round = 0; round < 3; ++round) d.server->serve(0);
  sim::wire::Bytes reply;
  ASSERT_EQ(sim::wire::recv_frame(fd, &reply, 1000), sim::wire::Recv::ok);
  EXPECT_EQ(reply.at(0), sim::wire::kDone);
  close(fd);
  EXPECT_EQ(d.server->refused_full(), 0);
  std::string status;
  d.engine.control("status", &status);
  EXPECT_NE(status.find("jam on"), std::string::npos) << status;
}

// A client that sends its requests and shuts its side still gets every answer.
TEST(SimDaemon, AnswersOutliveTheClientsHalfClose) {
  PrivateDir dir;
  Daemon d(dir.socket());
  d.start();
  int fd = raw_connect(dir.socket());
  ASSERT_GE(fd, 0);
  Bytes requests;
  for (int i = 0; i < 3; ++i) {
    const Bytes f = sim::wire::frame(Bytes{sim::wire::kStatusRegister});
    requests.insert(requests.end(), f.begin(), f.end());
  }
  ASSERT_EQ(::send(fd, requests.data(), requests.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(requests.size()));
  shutdown(fd, SHUT_WR);
  for (int i = 0; i < 3; ++i) {
    sim::wire::Bytes reply;
    ASSERT_EQ(sim::wire::recv_frame(fd, &reply, 5000), sim::wire::Recv::ok) << i;
    EXPECT_EQ(reply, (sim::wire::Bytes{0, 0xD8})) << i;
  }
  EXPECT_TRUE(closed_within(fd, 5000));
  close(fd);
}

}  // namespace
