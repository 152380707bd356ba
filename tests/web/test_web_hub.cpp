// The hub between the browsers and the machine: who drives, whose input reaches the machine,
// what each browser is sent, and who is dropped for what, without a server or a machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/frontend/web/frame_packet.h"
#include "pc/frontend/web/hub.h"
#include "pc/keytable.h"

namespace {

using pc::web::Hub;
using pc::web::InputEvent;
using Message = pc::web::SocketSide::Message;
constexpr int kText = 0x81, kBinary = 0x82;

std::vector<Message> take(Hub& hub, uint64_t id, bool* open = nullptr) {
  std::vector<Message> out;
  bool ok = hub.socket_output(id, &out, 0);
  if (open) *open = ok;
  return out;
}

std::vector<std::string> texts(Hub& hub, uint64_t id) {
  std::vector<std::string> t;
  for (Message& m : take(hub, id))
    if (!m.binary) t.push_back(m.data);
  return t;
}

std::string last_state(Hub& hub, uint64_t id) {
  std::string s;
  for (const std::string& t : texts(hub, id))
    if (t.starts_with("state ")) s = t;
  return s;
}

bool say(Hub& hub, uint64_t id, const std::string& text, uint64_t now = 0) {
  return hub.socket_frame(id, kText, text, now);
}

std::vector<InputEvent> input(Hub& hub) {
  std::vector<InputEvent> in;
  hub.take_input(&in);
  return in;
}

pc::IndexFrame screen(uint8_t fill) {
  pc::IndexFrame f;
  f.width = 64, f.height = 32, f.palette = pc::kPalette16;
  f.pixels.assign(64 * 32, fill);
  return f;
}

TEST(WebHub, TheFirstDrivesTheOthersWatchAndHandOverOnRequest) {
  Hub hub;
  const uint64_t a = hub.open_socket(0), b = hub.open_socket(0), c = hub.open_socket(0);
  EXPECT_EQ(hub.driver(), a);
  EXPECT_EQ(last_state(hub, a), "state driver 1 0 0");
  EXPECT_EQ(last_state(hub, b), "state watcher 1 0 0");

  ASSERT_TRUE(say(hub, b, "key KeyX 8"));  // a watcher's keys and clicks do nothing
  ASSERT_TRUE(say(hub, b, "down 0 5 5"));
  EXPECT_TRUE(input(hub).empty());
  ASSERT_TRUE(say(hub, a, "key KeyX 8"));
  std::vector<InputEvent> in = input(hub);
  ASSERT_EQ(in.size(), 1u);
  EXPECT_EQ(in[0].word, 0x2D00);
  EXPECT_EQ(in[0].flags, pc::kAlt);

  // c asks, then b: the driver sees two asking, and hands over to c, who asked first.
  ASSERT_TRUE(say(hub, c, "drive"));
  ASSERT_TRUE(say(hub, b, "drive"));
  EXPECT_EQ(last_state(hub, a), "state driver 1 2 0");
  EXPECT_EQ(last_state(hub, c), "state watcher 1 2 1");
  ASSERT_TRUE(say(hub, a, "release"));
  EXPECT_EQ(hub.driver(), c);
  EXPECT_EQ(last_state(hub, c), "state driver 1 1 0");
  EXPECT_EQ(last_state(hub, a), "state watcher 1 1 0");
  // b takes its asking back; c gives up with nobody asking: nobody drives, and the next who
  // asks takes the wheel at once.
  ASSERT_TRUE(say(hub, b, "release"));
  ASSERT_TRUE(say(hub, c, "release"));
  EXPECT_EQ(hub.driver(), 0u);
  EXPECT_EQ(last_state(hub, b), "state watcher 0 0 0");
  ASSERT_TRUE(say(hub, b, "drive"));
  EXPECT_EQ(hub.driver(), b);
  // A driver that leaves hands over to the first who asked.
  ASSERT_TRUE(say(hub, a, "drive"));
  hub.close_socket(b);
  EXPECT_EQ(hub.driver(), a);
  hub.close_socket(a);
  EXPECT_EQ(hub.driver(), 0u);
  EXPECT_EQ(last_state(hub, c), "state watcher 0 0 0");
  // A newcomer to a panel nobody drives drives.
  const uint64_t d = hub.open_socket(0);
  EXPECT_EQ(hub.driver(), d);
}

TEST(WebHub, GarbageOrTooManyMessagesDropTheSenderAlone) {
  const struct {
    const char* what;
    int bits;
    std::string data;
  } cases[] = {
      {"binary", kBinary, "key KeyX 8"},
      {"a fragment", 0x01, "key KeyX 8"},
      {"a continuation", 0x80, "key KeyX 8"},
      {"a reserved bit", 0xC1, "key KeyX 8"},
      {"a close", 0x88, ""},
      {"a bad message", kText, "key KeyX"},
      {"too long", kText, "move 1 " + std::string(100, '1')},
      {"a long ping", 0x89, std::string(200, 'p')},
  };
  for (const auto& c : cases) {
    Hub hub;
    const uint64_t bad = hub.open_socket(0), good = hub.open_socket(0);
    EXPECT_FALSE(hub.socket_frame(bad, c.bits, c.data, 0)) << c.what;
    EXPECT_TRUE(say(hub, good, "drive")) << c.what;
  }
  Hub hub;
  const uint64_t a = hub.open_socket(0);
  EXPECT_TRUE(hub.socket_frame(a, 0x89, "ping", 0));  // pings and pongs are let be
  EXPECT_TRUE(hub.socket_frame(a, 0x8A, "", 0));

  pc::web::HubLimits limits;
  limits.messages_per_second = 100, limits.burst = 50;
  Hub slow(limits);
  const uint64_t s = slow.open_socket(1000), t = slow.open_socket(1000);
  int taken = 0;
  while (taken < 1000 && say(slow, s, "move 1 1", 1000)) ++taken;
  EXPECT_EQ(taken, 50);  // the burst, then dropped
  EXPECT_FALSE(say(slow, s, "move 1 1", 5000)) << "dropped stays dropped";
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(say(slow, t, "move 1 1", 1000)) << i;
  EXPECT_FALSE(say(slow, t, "move 1 1", 1000));
  const uint64_t u = slow.open_socket(1000);
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(say(slow, u, "move 1 1", 1000 + 10 * uint64_t(i)));
}

TEST(WebHub, ABrowserThatStopsReadingIsDroppedOnceItsQueueIsFull) {
  pc::web::HubLimits limits;
  limits.max_pending_texts = 8;
  Hub hub(limits);
  const uint64_t reader = hub.open_socket(0), sleeper = hub.open_socket(0);
  bool open = false;
  for (int i = 0; i < 20; ++i) {
    hub.tone(880, 10);
    take(hub, reader, &open);
    ASSERT_TRUE(open) << i;
  }
  std::vector<Message> last = take(hub, sleeper, &open);
  EXPECT_FALSE(last.empty());  // what it had is still sent...
  EXPECT_TRUE(open);
  take(hub, sleeper, &open);
  EXPECT_FALSE(open);  // ...then it is closed
  EXPECT_FALSE(say(hub, sleeper, "drive"));
}

TEST(WebHub, EachBrowserGetsWhatChangedSinceItsLastPicture) {
  Hub hub;
  const uint64_t fast = hub.open_socket(0), slow = hub.open_socket(0);
  struct Seen {
    pc::IndexFrame screen;
    std::vector<uint32_t> palette;
    int frames = 0;
  } seen[2];
  auto read = [&](uint64_t id, Seen& s) {
    for (Message& m : take(hub, id))
      if (m.binary) {
        ASSERT_TRUE(pc::web::unpack_frame(m.data, &s.screen, &s.palette));
        ++s.frames;
      }
  };
  pc::IndexFrame f = screen(1);
  hub.publish(f);
  read(fast, seen[0]);
  read(slow, seen[1]);
  for (int i = 0; i < 5; ++i) {
    f.pixels[size_t(i) * 70] = uint8_t(2 + i);
    hub.publish(f);
    read(fast, seen[0]);
  }
  read(slow, seen[1]);  // one packet for all five changes
  EXPECT_EQ(seen[0].frames, 6);
  EXPECT_EQ(seen[1].frames, 2);
  for (const Seen& s : seen) EXPECT_EQ(s.screen.pixels, f.pixels);
  EXPECT_TRUE(take(hub, fast).empty()) << "nothing new, nothing sent";
  EXPECT_GT(hub.largest_frame(), pc::web::kPacketHeader);
  // A newcomer gets the whole picture.
  const uint64_t late = hub.open_socket(0);
  Seen l;
  read(late, l);
  EXPECT_EQ(l.frames, 1);
  EXPECT_EQ(l.screen.pixels, f.pixels);
  pc::IndexFrame text;  // a text mode: nothing is sent, the last picture stays
  hub.publish(text);
  EXPECT_TRUE(take(hub, late).empty());
}

TEST(WebHub, TheDriversInputWaitsForTheMachine) {
  pc::web::HubLimits limits;
  limits.max_input = 4;
  Hub hub(limits);
  const uint64_t a = hub.open_socket(0);
  EXPECT_FALSE(hub.wait_input(0));
  for (const char* m : {"move 1 1", "move 2 2", "move 3 3", "down 1 3 3", "move 4 4", "up 1 4 4",
                        "mods 2", "key KeyQ 2", "key KeyW 0", "key KeyE 0"})
    ASSERT_TRUE(say(hub, a, m)) << m;
  EXPECT_TRUE(hub.wait_input(0));
  std::vector<InputEvent> in = input(hub);
  // Moves in a row count as the last; the queue holds four, later input waits for room.
  ASSERT_EQ(in.size(), 4u);
  EXPECT_EQ(in[0].kind, InputEvent::move);
  EXPECT_EQ(in[0].x, 3);
  EXPECT_EQ(in[1].kind, InputEvent::press);
  EXPECT_TRUE(in[1].down);
  EXPECT_EQ(in[1].button, 1);
  EXPECT_EQ(in[2].kind, InputEvent::move);
  EXPECT_EQ(in[3].kind, InputEvent::press);
  EXPECT_FALSE(in[3].down);
  ASSERT_TRUE(say(hub, a, "key MetaLeft 2"));  // no BIOS word: only its modifiers count
  in = input(hub);
  ASSERT_EQ(in.size(), 1u);
  EXPECT_EQ(in[0].kind, InputEvent::mods);
  EXPECT_EQ(in[0].flags, pc::kLeftShift);
}

TEST(WebHub, TonesToEveryoneAndGoodbyeAtTheEnd) {
  pc::web::HubLimits limits;
  limits.max_clients = 2;
  Hub hub(limits);
  const uint64_t a = hub.open_socket(0), b = hub.open_socket(0);
  EXPECT_EQ(hub.open_socket(0), 0u) << "full";
  texts(hub, a), texts(hub, b);
  hub.tone(880, 100);
  EXPECT_EQ(texts(hub, b), std::vector<std::string>{"tone 880 100"});
  hub.end("The panel has ended.");
  bool open = true;
  std::vector<Message> last = take(hub, a, &open);
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[0].data, "tone 880 100");
  EXPECT_EQ(last[1].data, "bye The panel has ended.");
  take(hub, a, &open);
  EXPECT_FALSE(open);
  hub.close_socket(a);
  EXPECT_EQ(hub.open_socket(0), 0u) << "an ended panel takes nobody";
}

}  // namespace
