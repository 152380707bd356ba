// inkdesk.cfg: the file made when there is none, reading its key lines, the rewrite at exit and
// that no failure or interruption of the rewrite leaves the user without a configuration file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/panel/test_config_fixture.h"

namespace {

using namespace config_test;

TEST_F(Config, AMissingFileIsCreatedWithTheCurrentValues) {
  get_config();
  EXPECT_EQ(file("inkdesk.cfg"), kDefaultFile);
  EXPECT_EQ(file("cfg.new"), kMissing);
  // Created from whatever the globals hold.
  std::filesystem::remove(host("inkdesk.cfg"));
  LPT = 2;
  LINES = 128;
  get_config();
  std::string text = file("inkdesk.cfg");
  EXPECT_NE(text.find("\r\nLines =         128\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nLPT =           2\r\n"), std::string::npos);
}

TEST_F(Config, CreationFailingIsSilentAndKeepsTheInitialValues) {
  std::strcpy(src_directory, "C:\\NODIR");
  get_config();
  EXPECT_EQ(saved(), (std::vector<int>{0, 1, 0, 1, 1, 1, 0, 1, 0, 60, 17, 1}));
  EXPECT_FALSE(std::filesystem::exists(c.root() / "NODIR"));
}

TEST_F(Config, KeyLinesAreReadInTheirSectionsOnly) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::pair<int16_t*, int>> changes;  // from the initial values
  } cases[] = {
      {"the whole default file with other values",
       "\n[PRINTER]\nQuality =       1\nDirection =     0\nPaper =         12\n"
       "Tof =           5\nTransparency =  0\nFont =          7\nOrientation =   1\n"
       "Autowrap =      0\nCrdef =         1\nLines =         128\nCharacter =     19\n"
       "\n[PORT]\nLPT =           3\n",
       {{&QUALITY, 1},
        {&DIRECTION, 0},
        {&PAPER, 12},
        {&TOF, 5},
        {&TRANSPARENCY, 0},
        {&FONT, 7},
        {&ORIENTATION, 1},
        {&AUTOWRAP, 0},
        {&CRDEF, 1},
        {&LINES, 128},
        {&CHARACTER, 19},
        {&LPT, 3}}},
      {"value before column 17 reads as 0", "[PRINTER]\nDirection = 1\n", {{&DIRECTION, 0}}},
      {"blanks and a sign before the digits",
       "[PRINTER]\nQuality =         +1xyz\n",
       {{&QUALITY, 1}}},
      {"LPT in [PRINTER], Paper in [PORT]",
       "[PRINTER]\nLPT =           3\n[PORT]\nPaper =         4\n",
       {}},
      {"keys before the first section", "Paper =         4\nLPT =           2\n[PRINTER]\n", {}},
      {"the first key in search order decides",
       "[PRINTER]\nPaper =         3 Font =   5\n",
       {{&PAPER, 3}}},
      {"a section line is any line with [",
       "; [PRINTER] settings follow\nFont =          2\nx[PORT]x\nLPT =           2\n",
       {{&FONT, 2}, {&LPT, 2}}},
      {"text ends at Ctrl-Z",
       "[PRINTER]\nFont =          2\n\x1A\nTof =           4\n",
       {{&FONT, 2}}},
      {"a long line comes in pieces of 79",
       "[PRINTER]\n" + std::string(79, '#') + "Tof =           3\n",
       {{&TOF, 3}}},
  };
  for (const Case& k : cases) {
    reset_printer_state();
    for (auto [global, value] : k.changes) *global = int16_t(value);
    std::vector<int> want = saved();
    reset_printer_state();
    put_file("inkdesk.cfg", crlf(k.text));
    get_config();
    EXPECT_EQ(saved(), want) << k.name;
  }
}

TEST_F(Config, ValuesOutsideTheirListsNeverReachTheGlobals) {
  struct Case {
    const char* line;
    int16_t* global;
    int value;  // what it holds after reading
  } cases[] = {
      {"[PRINTER]\nPaper =         13", &PAPER, 0},
      {"[PRINTER]\nPaper =         -1", &PAPER, 0},
      {"[PRINTER]\nTof =           6", &TOF, 1},
      {"[PRINTER]\nFont =          8", &FONT, 1},
      {"[PRINTER]\nCharacter =     20", &CHARACTER, 17},
      {"[PRINTER]\nQuality =       2", &QUALITY, 0},
      {"[PRINTER]\nCrdef =         65537", &CRDEF, 0},  // no 16-bit wrap into range
      {"[PORT]\nLPT =           0", &LPT, 1},
      {"[PORT]\nLPT =           4", &LPT, 1},
      {"[PORT]\nLPT = 2", &LPT, 1},  // reads as 0
      {"[PRINTER]\nLines =         0", &LINES, 1},
      {"[PRINTER]\nLines =         -7", &LINES, 1},
      {"[PRINTER]\nLines =         1000", &LINES, 999},
      {"[PRINTER]\nLines =         99999999999999999999", &LINES, 999},
      {"[PRINTER]\nLines =         999", &LINES, 999},
      {"[PRINTER]\nLines =         1", &LINES, 1},
  };
  for (const Case& k : cases) {
    reset_printer_state();
    put_file("inkdesk.cfg", crlf(std::string(k.line) + "\n"));
    get_config();
    EXPECT_EQ(*k.global, k.value) << k.line;
  }
}

TEST_F(Config, TheRewriteReplacesKnownLinesAndCopiesEverythingElse) {
  put_file("inkdesk.cfg",
           crlf("; kept as it is\n"
                "Lines =         5\n"  // before any section
                "[PRINTER]\n"
                "Quality =       0\n"
                "Orientation =   0\n"
                "LPT =           1\n"  // wrong section
                "Lines = 7\n"
                "Lines =         7\n"  // twice: both rewritten
                "unknown line\n"
                "\n"
                "[PORT]\n"
                "Orientation =   0\n"  // wrong section
                "LPT =           1\n"));
  get_config();
  ORIENTATION = 1;
  LINES = 128;
  LPT = 3;
  QUALITY = 1;
  put_config();
  EXPECT_EQ(file("inkdesk.cfg"), crlf("; kept as it is\n"
                                      "Lines =         5\n"
                                      "[PRINTER]\n"
                                      "Quality =       1\n"
                                      "Orientation =   1\n"
                                      "LPT =           1\n"
                                      "Lines =         128\n"
                                      "Lines =         128\n"
                                      "unknown line\n"
                                      "\n"
                                      "[PORT]\n"
                                      "Orientation =   0\n"
                                      "LPT =           3\n"));
  EXPECT_EQ(file("cfg.new"), kMissing);
  EXPECT_EQ(file("cfg.old"), kMissing);
  // No "Character =" line: none is added, and reading leaves CHARACTER alone.
  CHARACTER = 5;
  put_config();
  EXPECT_EQ(file("inkdesk.cfg").find("Character"), std::string::npos);
  reset_printer_state();
  get_config();
  EXPECT_EQ(saved(), (std::vector<int>{1, 1, 0, 1, 1, 1, 1, 1, 0, 128, 17, 3}));
}

TEST_F(Config, BytesTheProgramDoesNotKnowSurviveTheRewrite) {
  std::string odd = crlf("[PRINTER]\nQuality =       0\n") + std::string("a\0b\tc\xff\r\n", 8) +
                    std::string(200, 'x') + "\r\n";
  put_file("inkdesk.cfg", odd);
  QUALITY = 1;
  put_config();
  std::string want = odd;
  want.replace(want.find("Quality =       0"), 17, "Quality =       1");
  EXPECT_EQ(file("inkdesk.cfg"), want);
}

TEST_F(Config, AtExitAMissingFileIsReportedAndNothingIsWritten) {
  start_graphics();
  put_config();
  EXPECT_TRUE(red_result_line());
  EXPECT_EQ(file("inkdesk.cfg"), kMissing);
  EXPECT_EQ(file("cfg.new"), kMissing);
}

TEST_F(Config, ATemporaryFileThatCannotBeMadeLeavesTheFileAlone) {
  start_graphics();
  put_file("inkdesk.cfg", kDefaultFile);
  std::filesystem::create_directory(host("cfg.new"));
  QUALITY = 1;
  put_config();
  EXPECT_TRUE(red_result_line());
  EXPECT_EQ(file("inkdesk.cfg"), kDefaultFile);
}

TEST_F(Config, AReplaceThatFailsKeepsTheOldFileAndRemovesTheNewOne) {
  start_graphics();
  put_file("inkdesk.cfg", kDefaultFile);
  // Something that will not go away stands under the backup name.
  std::filesystem::create_directories(std::filesystem::path(host("cfg.old")) / "x");
  QUALITY = 1;
  put_config();
  EXPECT_TRUE(red_result_line());
  EXPECT_EQ(file("inkdesk.cfg"), kDefaultFile);
  EXPECT_EQ(file("cfg.new"), kMissing);
}

TEST_F(Config, ARewriteStoppedAtAnyStepLeavesAFileThatReadsBack) {
  // The user's own file: a comment line and a value that is no default.
  std::string old = "; mine\r\n" + std::string(kDefaultFile);
  old.replace(old.find("Lines =         60"), 18, "Lines =         77");
  // After each step the machine "goes down"; the next start must find the old or the new file.
  for (int step = 1; step <= 3; ++step) {
    reset_config();
    put_file("inkdesk.cfg", old);
    std::filesystem::remove(host("cfg.new"));
    std::filesystem::remove(host("cfg.old"));
    reset_printer_state();
    LINES = 128;
    put_config_stop_after_for_tests(step);
    put_config();
    reset_config();

    reset_printer_state();
    get_config();
    EXPECT_EQ(LINES, step == 3 ? 128 : 77) << step;
    std::string want = old;
    if (step == 3) want.replace(want.find("Lines =         77"), 18, "Lines =         128");
    EXPECT_EQ(file("inkdesk.cfg"), want) << step;

    // And the next exit completes normally and cleans up.
    LINES = 42;
    put_config();
    EXPECT_NE(file("inkdesk.cfg").find("; mine\r\n"), std::string::npos) << step;
    EXPECT_NE(file("inkdesk.cfg").find("Lines =         42\r\n"), std::string::npos) << step;
    EXPECT_EQ(file("cfg.new"), kMissing) << step;
    EXPECT_EQ(file("cfg.old"), kMissing) << step;
  }
}

}  // namespace
