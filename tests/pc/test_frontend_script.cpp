#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/frontend/keynames.h"
#include "pc/frontend/script.h"

namespace {

TEST(FrontendKeys, NamesGiveTheWordsOfAUsKeyboardBios) {
  struct Case {
    const char* name;
    uint16_t word;
  } cases[] = {
      {"Enter", 0x1C0D},
      {"Esc", 0x011B},
      {"Tab", 0x0F09},
      {"Shift-Tab", 0x0F00},
      {"Up", 0x4800},
      {"Down", 0x5000},
      {"Left", 0x4B00},
      {"Right", 0x4D00},
      {"Home", 0x4700},
      {"End", 0x4F00},
      {"PgUp", 0x4900},
      {"PgDn", 0x5100},
      {"Ins", 0x5200},
      {"Del", 0x5300},
      {"Backspace", 0x0E08},
      {"F1", 0x3B00},
      {"F2", 0x3C00},
      {"F10", 0x4400},
      {"Alt-X", 0x2D00},
      {"Alt-p", 0x1900},
      {"Alt-A", 0x1E00},
      {"Ctrl-T", 0x1414},
      {"Ctrl-y", 0x1519},
      {"Ctrl-A", 0x1E01},
      {"Ctrl-Left", 0x7300},
      {"Ctrl-Right", 0x7400},
      {"Shift-Space", 0x3920},
      {"enter", 0x1C0D},
      {"ESC", 0x011B},
      {"Escape", 0x011B},
      {"Return", 0x1C0D},
      {"Insert", 0x5200},
      {"Delete", 0x5300},
      {"PageUp", 0x4900},
      {"PageDown", 0x5100},
      {"f1", 0x3B00},
      {"a", 0x1E61},
      {"A", 0x1E41},
      {"z", 0x2C7A},
      {"1", 0x0231},
      {"!", 0x0221},
      {"0", 0x0B30},
      {"~", 0x297E},
      {"\\", 0x2B5C},
      {":", 0x273A},
      {"#", 0x0423},
      {"/", 0x352F},
      {"?", 0x353F},
      {"F11", 0x5700},
      {"f12", 0x5800},
      {"F13", 0},
      {"F0", 0},
      {"F01", 0},
      {"Alt-", 0},
      {"Ctrl-1", 0},
      {"Alt-XY", 0},
      {"Returns", 0},
      {"\xC3\xA9", 0},
      {"\x01", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(pc::key_word_by_name(c.name), c.word) << c.name;
  EXPECT_EQ(pc::key_word_for_char(' '), 0x3920);
  EXPECT_EQ(pc::key_word_for_char('\t'), 0x0F09);
  EXPECT_EQ(pc::key_word_for_char('\x7F'), 0);
}

TEST(FrontendScript, ParsesEveryCommand) {
  std::vector<pc::ScriptCommand> cmds;
  std::string error;
  ASSERT_TRUE(
      pc::parse_script("# start\n"
                       "key Enter\n"
                       "  key #\n"
                       "key a   # a comment\n"
                       "\n"
                       "type Hello, world # not a comment\r\n"
                       "mouse 10 20\n"
                       "click 300 200 right\n"
                       "click 1 2\n"
                       "down left\n"
                       "up right\n"
                       "wait 1500\n"
                       "snap out/main.png\n"
                       "sim paper out\n",
                       &cmds, &error))
      << error;
  ASSERT_EQ(cmds.size(), 12u);
  using C = pc::ScriptCommand;
  EXPECT_EQ(cmds[0].kind, C::key);
  EXPECT_EQ(cmds[0].word, 0x1C0D);
  EXPECT_EQ(cmds[0].line, 2);
  EXPECT_EQ(cmds[1].word, 0x0423);
  EXPECT_EQ(cmds[2].word, 0x1E61);
  EXPECT_EQ(cmds[3].kind, C::type);
  EXPECT_EQ(cmds[3].text, "Hello, world # not a comment");
  EXPECT_EQ(cmds[3].line, 6);
  EXPECT_EQ(cmds[4].kind, C::mouse);
  EXPECT_EQ(cmds[4].x, 10);
  EXPECT_EQ(cmds[4].y, 20);
  EXPECT_EQ(cmds[5].kind, C::click);
  EXPECT_EQ(cmds[5].button, 1);
  EXPECT_EQ(cmds[6].button, 0);
  EXPECT_EQ(cmds[7].kind, C::down);
  EXPECT_EQ(cmds[8].kind, C::up);
  EXPECT_EQ(cmds[8].button, 1);
  EXPECT_EQ(cmds[9].kind, C::wait);
  EXPECT_EQ(cmds[9].ms, 1500u);
  EXPECT_EQ(cmds[10].kind, C::snap);
  EXPECT_EQ(cmds[10].text, "out/main.png");
  EXPECT_EQ(cmds[11].kind, C::sim);
  EXPECT_EQ(cmds[11].text, "paper out");
}

TEST(FrontendScript, MalformedLinesAreNamed) {
  const std::string long_word = std::string(500, 'w');
  struct Case {
    std::string script;
    std::string error;
  } cases[] = {
      {"key Enter\nkey Enter-\n", "line 2: unknown key \"Enter-\""},
      // A long or odd word is quoted short, with control bytes shown as "?".
      {"key " + long_word + "\n", "line 1: unknown key \"" + long_word.substr(0, 77) + "...\""},
      {long_word + "\n", "line 1: unknown command \"" + long_word.substr(0, 77) + "...\""},
      {"\x1b[2J\n", "line 1: unknown command \"?[2J\""},
      {"key\n", "line 1: key needs a key name"},
      {"key Up Down\n", "line 1: one key name a line"},
      {"type\n", "line 1: type needs text"},
      {"type caf\xC3\xA9\n", "line 1: cannot type character 195 on a US keyboard"},
      {"mouse 10\n", "line 1: expected two pixel coordinates"},
      {"mouse -1 5\n", "line 1: expected two pixel coordinates"},
      {"mouse 1 2 3\n", "line 1: expected: mouse <x> <y>"},
      {"click 1 2 middle\n", "line 1: expected: click <x> <y> [left|right]"},
      {"down\n", "line 1: expected: down left|right"},
      {"up both\n", "line 1: expected: up left|right"},
      {"wait\n", "line 1: expected: wait <milliseconds>, at most 86400000"},
      {"wait 1.5\n", "line 1: expected: wait <milliseconds>, at most 86400000"},
      {"wait 99999999999999\n", "line 1: expected: wait <milliseconds>, at most 86400000"},
      {"snap\n", "line 1: expected: snap <file.png>"},
      {"snap a b\n", "line 1: expected: snap <file.png>"},
      {"sim   \n", "line 1: sim needs the words of a printer command"},
      {"\n\npress Enter\n", "line 3: unknown command \"press\""},
      {"Key Enter\n", "line 1: unknown command \"Key\""},
  };
  for (const Case& c : cases) {
    std::vector<pc::ScriptCommand> cmds;
    std::string error;
    EXPECT_FALSE(pc::parse_script(c.script, &cmds, &error)) << c.script;
    EXPECT_EQ(error, c.error) << c.script;
  }
}

}  // namespace
