// tessasim's server with many clients at once: a full table, idle ones, ones that never read,
// ones that hang up, and the remote printer that must keep its answers coming through them all.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <vector>

#include "sim/wire.h"
#include "tests/sim/daemon_fixture.h"
#include "tests/sim/sim_helpers.h"

using namespace simtest;

namespace {

// One request on a raw connection and its answer; false when none came.
bool served(int fd, const Bytes& body = {sim::wire::kStatusRegister}) {
  const Bytes f = sim::wire::frame(body);
  sim::wire::Bytes reply;
  return ::send(fd, f.data(), f.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(f.size()) &&
         sim::wire::recv_frame(fd, &reply, 5000) == sim::wire::Recv::ok && !reply.empty() &&
         reply[0] == sim::wire::kDone;
}

// A connection the test holds, known to be served: one request has had its answer.
int served_client(const std::string& path) {
  int fd = raw_connect(path);
  if (fd >= 0 && !served(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

// Sends requests without ever reading the answers, as many as the socket takes.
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

struct Held {
  std::vector<int> fds;
  ~Held() {
    for (int fd : fds)
      if (fd >= 0) close(fd);
  }
};

// A full table of remote printers, all in the middle of an exchange at once: each query is
// written before any reply is read, and each client reads its own reply.
TEST(SimDaemon, AFullTableOfClientsIsServedAtOnce) {
  PrivateDir dir;
  Daemon d(dir.socket());
  d.start();
  sim::Engine local;
  drain(local);
  const Bytes* queries[] = {&kOptions, &kInk, &kCartridge};
  const Bytes replies[] = {ask(local, kOptions), ask(local, kInk), ask(local, kCartridge)};
  std::vector<std::unique_ptr<sim::Printer>> clients;
  for (int i = 0; i < sim::Server::kMaxClients; ++i) {
    std::string error;
    clients.push_back(sim::connect_remote(dir.socket(), &error));
    ASSERT_TRUE(clients.back()) << i << ": " << error;
  }
  for (auto& c : clients) ASSERT_EQ(drain(*c), sim::restart_packet());
  for (size_t i = 0; i < clients.size(); ++i) {
    ASSERT_TRUE(clients[i]->channel_open()) << i;
    const Bytes& q = *queries[i % 3];
    ASSERT_EQ(clients[i]->channel_write(q.data(), q.size()), static_cast<int>(q.size())) << i;
  }
  for (size_t i = clients.size(); i-- > 0;) {
    EXPECT_EQ(read_all(*clients[i], 100), replies[i % 3]) << i;
    clients[i]->channel_close();
  }
  d.stop();
  EXPECT_EQ(d.server->made_room(), 0);
  EXPECT_EQ(d.server->idle_closed(), 0);
}

// A newcomer to a full table is served; the client quiet for longest makes room.
TEST(SimDaemon, AFullTableDropsTheLongestIdleForANewcomer) {
  PrivateDir dir;
  Daemon d(dir.socket());
  d.start();
  Held held;
  for (int i = 0; i < sim::Server::kMaxClients; ++i) {
    held.fds.push_back(served_client(dir.socket()));
    ASSERT_GE(held.fds.back(), 0) << i;
  }
  ASSERT_TRUE(served(held.fds[0]));  // the second one is now the longest idle
  const int newcomer = served_client(dir.socket());
  EXPECT_GE(newcomer, 0);
  EXPECT_TRUE(closed_within(held.fds[1], 5000));
  for (size_t i : {size_t{0}, size_t{2}, held.fds.size() - 1})
    EXPECT_TRUE(served(held.fds[i])) << i;
  if (newcomer >= 0) close(newcomer);
  d.stop();
  EXPECT_EQ(d.server->made_room(), 1);
}

// Clients that hang up free their places in the round that sees it, all their queued requests
// carried out; a full table of them leaves its places to a newcomer without dropping anyone.
// The test runs the rounds itself.
TEST(SimDaemon, ClientsThatHangUpFreeTheirPlacesAtOnce) {
  PrivateDir dir;
  Daemon d(dir.socket());
  for (int i = 0; i < sim::Server::kMaxClients; ++i) {
    int fd = raw_connect(dir.socket());
    ASSERT_GE(fd, 0) << i;
    if (i == 0) {
      Bytes queued;
      for (int k = 0; k < 300; ++k) {
        const Bytes f = sim::wire::frame(Bytes{sim::wire::kStatusRegister});
        queued.insert(queued.end(), f.begin(), f.end());
      }
      const Bytes jam = sim::wire::frame(Bytes{sim::wire::kControl, 'j', 'a', 'm', ' ', 'o', 'n'});
      queued.insert(queued.end(), jam.begin(), jam.end());
      ASSERT_EQ(::send(fd, queued.data(), queued.size(), MSG_NOSIGNAL),
                static_cast<ssize_t>(queued.size()));
    }
    close(fd);
  }
  int fd = raw_connect(dir.socket());
  ASSERT_GE(fd, 0);
  const Bytes f = sim::wire::frame(Bytes{sim::wire::kStatusRegister});
  ASSERT_EQ(::send(fd, f.data(), f.size(), MSG_NOSIGNAL), static_cast<ssize_t>(f.size()));
  pollfd p{fd, POLLIN, 0};
  for (int round = 0; round < 20 && poll(&p, 1, 0) == 0; ++round) d.server->serve(0);
  sim::wire::Bytes reply;
  ASSERT_EQ(sim::wire::recv_frame(fd, &reply, 1000), sim::wire::Recv::ok);
  EXPECT_EQ(reply.at(0), sim::wire::kDone);
  EXPECT_EQ(d.server->clients(), 1u);
  EXPECT_EQ(d.server->made_room(), 0);
  EXPECT_TRUE(d.engine.conditions().jam);  // the last of the 301 requests

  // One more with its requests still queued: the next round lets it go.
  int more = raw_connect(dir.socket());
  ASSERT_GE(more, 0);
  d.server->serve(0);
  ASSERT_EQ(d.server->clients(), 2u);
  const Bytes paper =
      sim::wire::frame(Bytes{sim::wire::kControl, 'p', 'a', 'p', 'e', 'r', ' ', 'o', 'u', 't'});
  ASSERT_EQ(::send(more, paper.data(), paper.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(paper.size()));
  close(more);
  d.server->serve(0);
  EXPECT_EQ(d.server->clients(), 1u);
  EXPECT_TRUE(d.engine.conditions().paper_out);
  close(fd);
}

// A client that sends and never reads is dropped once its unread answers pass the bound; the
// panel on the same daemon keeps getting its replies, each in a moment.
TEST(SimDaemon, AClientThatDoesNotReadIsDroppedAndTheOthersGoOn) {
  PrivateDir dir;
  Daemon d(dir.socket());
  d.start();
  std::string error;
  auto panel = sim::connect_remote(dir.socket(), &error);
  ASSERT_TRUE(panel) << error;
  drain(*panel);
  const Bytes options = ask(*panel, kOptions);
  ASSERT_EQ(options.size(), 26u);
  Held idle, flooders;
  for (int i = 0; i < 16; ++i) idle.fds.push_back(served_client(dir.socket()));
  for (int i = 0; i < 4; ++i) flooders.fds.push_back(served_client(dir.socket()));
  auto slowest = std::chrono::steady_clock::duration::zero();
  for (int round = 0; round < 50; ++round) {
    for (int fd : flooders.fds) flood(fd);
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(ask(*panel, kOptions), options) << round;
    slowest = std::max(slowest, std::chrono::steady_clock::now() - t0);
  }
  EXPECT_LT(slowest, std::chrono::seconds(1));
  for (int fd : flooders.fds) EXPECT_TRUE(closed_within(fd, 5000));
  for (int fd : idle.fds) EXPECT_TRUE(served(fd));
  EXPECT_EQ(panel->link_problem(), "");
  d.stop();
  EXPECT_EQ(d.server->not_reading(), 4);
  EXPECT_EQ(d.server->made_room(), 0);
}

// A connection closed for its silence is made again by the remote printer at its next call,
// which starts as on a printer just switched on.
TEST(SimDaemon, SilentClientsAreClosedAfterTheTimeOutAndTheRemoteReconnects) {
  PrivateDir dir;
  Daemon d(dir.socket());
  d.server->set_idle_timeout_ms(100);
  d.start();
  std::string error;
  auto panel = sim::connect_remote(dir.socket(), &error);
  ASSERT_TRUE(panel) << error;
  EXPECT_EQ(drain(*panel), sim::restart_packet());
  Held held;
  for (int i = 0; i < 16; ++i) {
    held.fds.push_back(served_client(dir.socket()));
    ASSERT_GE(held.fds.back(), 0) << i;
  }
  const Bytes half = hex("00 00 00 05 09 73");  // a frame that never ends
  ::send(held.fds[0], half.data(), half.size(), MSG_NOSIGNAL);
  for (int fd : held.fds) EXPECT_TRUE(closed_within(fd, 10000));
  // The panel's connection went quiet before any of them: it is gone too, and the next call
  // finds a new one without a failure.
  std::string reply;
  EXPECT_TRUE(panel->control("status", &reply)) << reply;
  EXPECT_EQ(panel->link_problem(), "");
  EXPECT_EQ(drain(*panel), sim::restart_packet());
  EXPECT_EQ(ask(*panel, kOptions).size(), 26u);
  d.stop();
  EXPECT_GE(d.server->idle_closed(), 17);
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
