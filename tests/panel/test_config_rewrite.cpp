// The rewrite of inkdesk.cfg at exit against a disk that fills up or a step that fails, a section
// line that names both sections, and the bytes after a Ctrl-Z.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/panel/test_config_fixture.h"

namespace {

using namespace config_test;

class Rewrite : public Config {
 protected:
  // The user's file: comment lines longer than a read, the two sections, and a tail after the
  // Ctrl-Z that ends the text, more than one 512-byte buffer in all.
  const std::string old_ = crlf("; my printer\n; " + std::string(300, '-') + "\n") + kDefaultFile +
                           crlf("; end\n") + "\x1A" + "tail \x01\xff\r\n";

  void SetUp() override {
    Config::SetUp();
    start_graphics();
  }
  void fresh() {
    put_file("inkdesk.cfg", old_);
    std::filesystem::remove(host("cfg.new"));
    std::filesystem::remove(host("cfg.old"));
    for (int k = 0; k < 4; ++k) std::memset(pc::vram_plane(k), 0, pc::kPlaneBytes);
    reset_printer_state();
    LINES = 128;
    LPT = 3;
  }
  // The file the rewrite makes when nothing fails.
  std::string new_file() {
    fresh();
    put_config();
    return file("inkdesk.cfg");
  }
};

TEST_F(Rewrite, ADiskThatFillsAtAnyByteKeepsTheOldFileWhole) {
  const std::string want = new_file();
  ASSERT_NE(want, old_);
  ASSERT_NE(want.find("Lines =         128\r\n"), std::string::npos);
  for (long long n = 0; n <= static_cast<long long>(want.size()) + 64; ++n) {
    fresh();
    size_t said = stderr_text().size();
    box.m().dos().set_quota('C', n);
    put_config();
    box.m().dos().set_quota('C', -1);
    bool fits = n >= static_cast<long long>(want.size());
    EXPECT_EQ(file("inkdesk.cfg"), fits ? want : old_) << n;
    EXPECT_EQ(file("cfg.new"), kMissing) << n;
    EXPECT_EQ(file("cfg.old"), kMissing) << n;
    EXPECT_EQ(red_result_line(), !fits) << n;
    EXPECT_EQ(stderr_text().size() > said, !fits) << n;
  }
  EXPECT_NE(stderr_text().find("inkdesk: the settings could not be saved; "
                               "C:\\QX2740\\inkdesk.cfg keeps its old contents\n"),
            std::string::npos);
}

TEST_F(Rewrite, AnyStepThatFailsKeepsTheOldFileWhole) {
  const std::string want = new_file();
  struct Case {
    const char* name;
    uint8_t ah;
    int skip;
    bool replaced;
  } cases[] = {
      {"reading the file stops", 0x3F, 0, false},
      {"reading the file stops halfway", 0x3F, 1, false},
      {"the temporary file cannot be made", 0x3C, 0, false},
      {"a write fails", 0x40, 0, false},
      {"the commit fails", 0x68, 0, false},
      {"the old file cannot be moved away", 0x56, 0, false},
      {"the new file cannot take the name", 0x56, 1, false},
      {"the backup cannot be dropped", 0x41, 1, true},
  };
  for (const Case& k : cases) {
    fresh();
    const size_t said = stderr_text().size();
    box.m().dos().fail_call_for_tests(k.ah, k.skip);
    put_config();
    box.m().dos().fail_call_for_tests(0, -1);
    EXPECT_EQ(file("inkdesk.cfg"), k.replaced ? want : old_) << k.name;
    EXPECT_EQ(file("cfg.new"), kMissing) << k.name;
    EXPECT_EQ(red_result_line(), !k.replaced) << k.name;
    EXPECT_EQ(stderr_text().size() > said, !k.replaced) << k.name;
  }
}

// A file gone at exit (or a folder in its place) cannot be rewritten: the settings are lost,
// and the standard error handle says so as well as the result line.
TEST_F(Rewrite, AFileGoneAtExitIsSaidToBeUnsaved) {
  for (bool folder : {false, true}) {
    fresh();
    std::filesystem::remove(host("inkdesk.cfg"));
    if (folder) std::filesystem::create_directory(host("inkdesk.cfg"));
    const size_t said = stderr_text().size();
    put_config();
    EXPECT_TRUE(red_result_line()) << folder;
    EXPECT_EQ(stderr_text().substr(said),
              "inkdesk: the settings could not be saved; C:\\QX2740\\inkdesk.cfg cannot be read\n")
        << folder;
    EXPECT_EQ(file("cfg.new"), kMissing) << folder;
    std::filesystem::remove(host("inkdesk.cfg"));
  }
}

TEST_F(Rewrite, TheFileMadeAtStartUpIsWholeOrAbsent) {
  for (long long n : {0LL, 100LL, 252LL, 253LL}) {
    std::filesystem::remove(host("inkdesk.cfg"));
    box.m().dos().set_quota('C', n);
    get_config();
    box.m().dos().set_quota('C', -1);
    EXPECT_EQ(file("inkdesk.cfg"), n >= 253 ? kDefaultFile : kMissing) << n;
    EXPECT_EQ(file("cfg.new"), kMissing) << n;
  }
  // A file that stands there but cannot be read is never replaced by a fresh one.
  std::filesystem::remove(host("inkdesk.cfg"));
  std::filesystem::create_directory(host("inkdesk.cfg"));
  get_config();
  EXPECT_TRUE(std::filesystem::is_directory(host("inkdesk.cfg")));
  EXPECT_EQ(file("cfg.new"), kMissing);
}

// Whatever the reader takes from a line, the rewrite writes back: after put_config with new
// values, reading again gives the new value or the initial one (no line), never the old line's.
TEST_F(Rewrite, ReadingAndWritingAgreeOnEverySectionLine) {
  const char* const sections[] = {
      "[PRINTER] [PORT]",  "[PORT][PRINTER]",   "; [PRINTER] and [PORT] settings",
      "[PRINTER]\n[PORT]", "[PORT]\n[PRINTER]",
  };
  // The old values are no initial ones; the new ones of the keys with more than two values are
  // neither initial nor old.
  const char* const body =
      "Quality =       1\nDirection =     0\nPaper =         5\nTof =           4\n"
      "Transparency =  0\nFont =          6\nOrientation =   1\nAutowrap =      0\n"
      "Crdef =         1\nLines =         90\nCharacter =     3\nLPT =           2\n";
  const std::vector<int> initial = {0, 1, 0, 1, 1, 1, 0, 1, 0, 60, 17, 1};
  const std::vector<int> next = {0, 1, 7, 2, 1, 3, 0, 1, 0, 44, 9, 3};
  for (const char* sec : sections) {
    put_file("inkdesk.cfg", crlf(std::string(sec) + "\n" + body));
    reset_printer_state();
    get_config();
    std::vector<int> read = saved();
    int16_t* globals[] = {&QUALITY,     &DIRECTION, &PAPER, &TOF,   &TRANSPARENCY, &FONT,
                          &ORIENTATION, &AUTOWRAP,  &CRDEF, &LINES, &CHARACTER,    &LPT};
    for (size_t i = 0; i < 12; ++i) *globals[i] = int16_t(next[i]);
    put_config();
    reset_printer_state();
    get_config();
    std::vector<int> back = saved();
    for (size_t i = 0; i < 12; ++i) {
      bool was_read = read[i] != initial[i];
      EXPECT_EQ(back[i], was_read ? next[i] : initial[i]) << sec << " global " << i;
    }
  }
  // Both sections on one line: every key is read and written, LPT among them.
  put_file("inkdesk.cfg", crlf(std::string("[PRINTER] [PORT]\n") + body));
  reset_printer_state();
  get_config();
  EXPECT_EQ(LPT, 2);
  LPT = 3;
  put_config();
  EXPECT_NE(file("inkdesk.cfg").find("\r\nLPT =           3\r\n"), std::string::npos);
}

TEST_F(Rewrite, EverythingFromACtrlZOnIsCopiedAsItStands) {
  struct Case {
    const char* name;
    std::string file, want;  // FONT becomes 5 and TOF 3 before the rewrite
  } cases[] = {
      {"keys after the Ctrl-Z stay as they are",
       crlf("[PRINTER]\nFont =          2\n") + "\x1A" + crlf("\nTof =           4\n"),
       crlf("[PRINTER]\nFont =          5\n") + "\x1A" + crlf("\nTof =           4\n")},
      {"a Ctrl-Z that ends the file", crlf("[PRINTER]\nTof =           4\n") + "\x1A",
       crlf("[PRINTER]\nTof =           3\n") + "\x1A"},
      {"binary bytes and lone line ends after it",
       crlf("[PRINTER]\nFont =          2\n") + std::string("\x1A\n\r\0\x1A\xff", 6),
       crlf("[PRINTER]\nFont =          5\n") + std::string("\x1A\n\r\0\x1A\xff", 6)},
      {"a tail longer than a buffer",
       crlf("[PRINTER]\n") + "\x1A" + std::string(1500, '\n') + "end",
       crlf("[PRINTER]\n") + "\x1A" + std::string(1500, '\n') + "end"},
      {"a Ctrl-Z inside a key line ends the line",
       "[PRINTER]\r\nTof =           4\x1A"
       "7\r\n",
       "[PRINTER]\r\nTof =           3\r\n\x1A"
       "7\r\n"},
  };
  for (const Case& k : cases) {
    put_file("inkdesk.cfg", k.file);
    reset_printer_state();
    FONT = 5;
    TOF = 3;
    put_config();
    EXPECT_EQ(file("inkdesk.cfg"), k.want) << k.name;
  }
}

}  // namespace
