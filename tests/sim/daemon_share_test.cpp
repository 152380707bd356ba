// Programs sharing one tessasim: each connection is a port of its own on the printer. A reply
// reaches only the program that asked, every program hears the status packets sent unasked, and
// a program that comes (or comes back) hears what a printer just switched on says.
#include <gtest/gtest.h>

#include <memory>

#include "tests/sim/daemon_fixture.h"
#include "tests/sim/sim_helpers.h"

using namespace simtest;

namespace {

std::unique_ptr<sim::Printer> client(const PrivateDir& dir) {
  std::string error;
  auto p = sim::connect_remote(dir.socket(), &error);
  if (!p) throw std::runtime_error(error);
  return p;
}

bool write(sim::Printer& p, const Bytes& b) {
  return p.channel_write(b.data(), b.size()) == static_cast<int>(b.size());
}

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& b : parts) all.insert(all.end(), b.begin(), b.end());
  return all;
}

Bytes device_id(sim::Printer& p) {
  Bytes b(200);
  const int n = p.device_id(b.data(), b.size());
  b.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return b;
}

TEST(SimShare, TwoClientsInterleavingNeverSeeEachOthersReplies) {
  PrivateDir dir;
  Daemon d(dir.socket());
  d.start();
  sim::Engine local;
  drain(local);
  const Bytes options = ask(local, kOptions), ink = ask(local, kInk);
  const Bytes cartridge = ask(local, kCartridge);
  auto a = client(dir), b = client(dir);
  EXPECT_EQ(drain(*a), sim::restart_packet());
  EXPECT_EQ(drain(*b), sim::restart_packet());

  // Both exchanges open at once, the requests written in turn, the replies read the other way.
  ASSERT_TRUE(a->channel_open());
  ASSERT_TRUE(b->channel_open());
  ASSERT_TRUE(write(*a, kOptions));
  ASSERT_TRUE(write(*b, kInk));
  EXPECT_EQ(b->channel_status(), 0x8002);
  EXPECT_EQ(read_all(*b), ink);
  EXPECT_EQ(b->channel_status(), 0x8000);
  EXPECT_EQ(read_all(*a), options);
  EXPECT_TRUE(read_all(*a).empty());

  // A request that comes in pieces is put together from its own client's pieces only.
  ASSERT_TRUE(write(*a, Bytes(kCartridge.begin(), kCartridge.begin() + 4)));
  ASSERT_TRUE(write(*b, kOptions));
  ASSERT_TRUE(write(*a, Bytes(kCartridge.begin() + 4, kCartridge.end())));
  EXPECT_EQ(read_all(*a), cartridge);
  EXPECT_EQ(read_all(*b), options);
  a->channel_close();
  b->channel_close();

  // Late replies count each client's own reads, and go with its exchange.
  words(*a, "reply late 3");
  ASSERT_TRUE(a->channel_open());
  ASSERT_TRUE(b->channel_open());
  ASSERT_TRUE(write(*a, kInk));
  ASSERT_TRUE(write(*b, kCartridge));
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(read_all(*a).empty()) << i;
    EXPECT_TRUE(read_all(*b).empty()) << i;
  }
  EXPECT_EQ(read_all(*b), cartridge);
  a->channel_close();  // a's reply was still on its way: lost with a's exchange only
  ASSERT_TRUE(a->channel_open());
  EXPECT_TRUE(read_all(*a).empty());
  EXPECT_TRUE(device_id(*a).empty());
  EXPECT_TRUE(device_id(*b).empty());
  EXPECT_TRUE(device_id(*a).empty());
  EXPECT_FALSE(device_id(*a).empty());  // its third read
  EXPECT_TRUE(device_id(*b).empty());
  EXPECT_FALSE(device_id(*b).empty());
  a->channel_close();
  b->channel_close();

  // Forward data too: a command half sent by one client is finished by the same client.
  const Bytes orientation = hex("A5 00 07 40 E0 E7 01 00 37 01");
  const Bytes lines = hex("A5 00 08 40 E0 E7 01 05 07 00 80");
  a->forward(orientation.data(), 5);
  b->forward(lines.data(), lines.size());
  a->forward(orientation.data() + 5, orientation.size() - 5);
  d.stop();
  EXPECT_EQ(d.engine.settings().orientation, 1);
  EXPECT_EQ(d.engine.settings().lines, 0x80);
}

TEST(SimShare, StatusPacketsSentUnaskedReachEveryClient) {
  PrivateDir dir;
  Daemon d(dir.socket());
  d.start();
  std::vector<std::unique_ptr<sim::Printer>> clients;
  for (int i = 0; i < 3; ++i) clients.push_back(client(dir));
  for (auto& c : clients) drain(*c);
  struct Case {
    const char* words;
    Bytes packet;
  };
  const Case cases[] = {
      {"jam on", sim::jam_packet()},
      {"jam off", sim::ready_packet()},
      {"error 41", sim::error_packet(0x41)},
      {"error clear", sim::ready_packet()},
      {"offline on\noffline off", sim::ready_packet()},
      {"cartridge none", sim::error_packet(0x04)},
      {"cartridge black", sim::ready_packet()},
      {"power-cycle", sim::restart_packet()},
  };
  int who = 0;
  for (const Case& c : cases) {
    words(*clients[who++ % 3], c.words);  // whichever client says it
    for (size_t i = 0; i < clients.size(); ++i)
      EXPECT_EQ(drain(*clients[i]), c.packet) << c.words << " client " << i;
  }
  // One that never reads keeps its own packets and holds up nobody.
  words(*clients[0], "jam on\njam off");
  EXPECT_EQ(drain(*clients[1]), cat({sim::jam_packet(), sim::ready_packet()}));
  words(*clients[1], "error 42");
  EXPECT_EQ(drain(*clients[2]),
            cat({sim::jam_packet(), sim::ready_packet(), sim::error_packet(0x42)}));
  EXPECT_EQ(drain(*clients[0]),
            cat({sim::jam_packet(), sim::ready_packet(), sim::error_packet(0x42)}));
}

// A client that comes to a printer with a fault hears the restart and then the fault, as a
// printer just switched on in that state would say.
TEST(SimShare, AClientThatComesLaterHearsAPrinterJustSwitchedOn) {
  PrivateDir dir;
  Daemon d(dir.socket());
  d.start();
  auto first = client(dir);
  drain(*first);
  words(*first, "error 41");
  EXPECT_EQ(drain(*client(dir)), cat({sim::restart_packet(), sim::error_packet(0x41)}));
  words(*first, "error clear\njam on");
  EXPECT_EQ(drain(*client(dir)), cat({sim::restart_packet(), sim::jam_packet()}));
  words(*first, "jam off");
  EXPECT_EQ(drain(*client(dir)), sim::restart_packet());
}

// The daemon is killed and started again: the client's next call finds the new one, the
// exchange under way fails as on a failed port, and the next exchange reads the restart packet,
// from which the panel's poll runs its whole detection again.
TEST(SimShare, AClientThatReconnectsAfterADaemonRestartHearsTheRestart) {
  PrivateDir dir;
  auto d = std::make_unique<Daemon>(dir.socket());
  d->start();
  auto p = client(dir);
  drain(*p);
  words(*p, "cartridge black");
  drain(*p);
  ASSERT_TRUE(p->channel_open());
  d.reset();
  Daemon again(dir.socket());
  again.start();
  EXPECT_EQ(p->channel_status(), 0x1000);
  EXPECT_TRUE(read_all(*p).empty());
  EXPECT_EQ(p->channel_write(kInk.data(), kInk.size()), 0);
  p->channel_close();
  EXPECT_EQ(p->link_problem(), "");
  EXPECT_EQ(drain(*p), sim::restart_packet());
  EXPECT_EQ(ask(*p, kCartridge).size(), ask(*client(dir), kCartridge).size());
  EXPECT_EQ(bios(*p), 0x90);
}

}  // namespace
