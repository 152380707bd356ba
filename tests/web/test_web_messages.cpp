// The page's messages as a table: what each well-formed one means, and what is refused.
#include <gtest/gtest.h>

#include <string>

#include "pc/frontend/web/protocol.h"
#include "pc/keytable.h"

namespace {

using pc::web::ClientMessage;

TEST(WebMessages, WellFormedMessages) {
  // The word is what the BIOS would return, scan code above and character below: Space is 0x39 and
  // 0x20, so 0x3920. Numpad7 carries the digit, 0x37, only with Num Lock on, and 0x00 without it.
  // With all seven modifier bits set, Alt decides, and F1 gives 0x6800.
  const struct {
    const char* text;
    ClientMessage::Kind kind;
    uint16_t word;
    int flags, x, y, button;
  } cases[] = {
      {"key KeyX 8", ClientMessage::key, 0x2D00, pc::kAlt, 0, 0, 0},
      {"key F11 0", ClientMessage::key, 0x5700, 0, 0, 0, 0},
      {"key Space 2", ClientMessage::key, 0x3920, pc::kLeftShift, 0, 0, 0},
      {"key Numpad7 32", ClientMessage::key, 0x4737, pc::kNumLock, 0, 0, 0},
      {"key Numpad7 0", ClientMessage::key, 0x4700, 0, 0, 0, 0},
      {"key MetaLeft 0", ClientMessage::key, 0, 0, 0, 0, 0},  // a key the BIOS never sees
      {"key F1 127", ClientMessage::key, 0x6800, 127, 0, 0, 0},
      {"mods 2", ClientMessage::mods, 0, 2, 0, 0, 0},
      {"move 0 0", ClientMessage::move, 0, 0, 0, 0, 0},
      {"move 639 479", ClientMessage::move, 0, 0, 639, 479, 0},
      {"move 4095 4095", ClientMessage::move, 0, 0, 4095, 4095, 0},
      {"down 0 10 20", ClientMessage::down, 0, 0, 10, 20, 0},
      {"up 1 10 20", ClientMessage::up, 0, 0, 10, 20, 1},
      {"down 2 0 0", ClientMessage::down, 0, 0, 0, 0, 2},
      {"drive", ClientMessage::drive, 0, 0, 0, 0, 0},
      {"release", ClientMessage::release, 0, 0, 0, 0, 0},
  };
  // Every field is compared, also those the message does not carry: a move must leave word, flags
  // and button at zero.
  for (const auto& c : cases) {
    ClientMessage m;
    ASSERT_TRUE(pc::web::parse_client_message(c.text, &m)) << c.text;
    EXPECT_EQ(m.kind, c.kind) << c.text;
    EXPECT_EQ(m.word, c.word) << c.text;
    EXPECT_EQ(m.flags, c.flags) << c.text;
    EXPECT_EQ(m.x, c.x) << c.text;
    EXPECT_EQ(m.y, c.y) << c.text;
    EXPECT_EQ(m.button, c.button) << c.text;
  }
}

TEST(WebMessages, AnythingElseIsRefused) {
  // Many entries sit one step past a limit accepted above: modifiers end at 127, coordinates at
  // 4095 and buttons at 2. Numbers are plain decimal without sign or leading zero, so 0 passes but
  // 00 and 08 do not. Words are parted by exactly one space, with nothing before or after.
  const char* bad[] = {
      "",
      " ",
      "key",
      "key KeyX",
      "key KeyX 8 9",
      "key KeyX 128",
      "key KeyX -1",
      "key KeyX 08",
      "key Key-X 8",
      "key  KeyX 8",
      "key KeyX 8 ",
      " key KeyX 8",
      "KEY KeyX 8",
      "key AVeryLongKeyNameOfNoKeyAtAll 0",
      "key KeyX 0x8",
      "mods",
      "mods 128",
      "mods a",
      "move 1",
      "move 1 2 3",
      "move 4096 0",
      "move 0 99999",
      "move -1 0",
      "move 00 0",
      "down 3 1 1",
      "down 0 1",
      "up 0 1 1 1",
      "drive now",
      "release 1",
      "hello",
      "key\tKeyX 8",
      "move 1\n2",
      "drive\n",
      "bye",
  };
  for (const char* b : bad) {
    ClientMessage m;
    EXPECT_FALSE(pc::web::parse_client_message(b, &m)) << '"' << b << '"';
  }
  ClientMessage m;
  // The explicit length of 6 keeps the zero byte after the five letters; as a plain C string this
  // would read as a valid "drive".
  EXPECT_FALSE(pc::web::parse_client_message(std::string("drive\0", 6), &m));
  // Well formed but for its 60-digit number, so it must neither overflow nor wrap into the valid
  // range.
  EXPECT_FALSE(pc::web::parse_client_message("move 1 " + std::string(60, '1'), &m));
}

TEST(WebMessages, TheServersMessages) {
  // The arguments are whether this browser drives, whether anybody does, how many are asking and
  // whether this one is among them.
  EXPECT_EQ(pc::web::state_message(true, true, 2, false), "state driver 1 2 0");
  EXPECT_EQ(pc::web::state_message(false, false, 0, false), "state watcher 0 0 0");
  EXPECT_EQ(pc::web::state_message(false, true, 1, true), "state watcher 1 1 1");
  EXPECT_EQ(pc::web::tone_message(880, 100), "tone 880 100");
  EXPECT_EQ(pc::web::title_message("INKDESK"), "title INKDESK");
  // The space and the line break each become an underscore, so a title stays one word; the goodbye
  // below keeps its spaces.
  EXPECT_EQ(pc::web::title_message("A B\n"), "title A_B_");
  EXPECT_EQ(pc::web::bye_message("The panel has ended."), "bye The panel has ended.");
}

}  // namespace
