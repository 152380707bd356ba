#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "pc/settings.h"

namespace {

TEST(CoreSettings, ParsesSectionsKeysCommentsAndCase) {
  std::string error;
  pc::Settings s = pc::Settings::parse(
      "# machine\r\n"
      "[Display]\r\n"
      "  FrontEnd = headless   # trailing comment\r\n"
      "; another comment\n"
      "[video] adapter = Hercules\n"
      "[drive.C]\n"
      "path = ../Disk/C\n"
      "free = 0x1000\n"
      "[sound]\n"
      "speaker = off\n"
      "[sim]\n"
      "paper = out\n"
      "ink = 6 5 6 4\n"
      "paper = in\n",
      &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(s.get("display", "frontend"), "headless");
  EXPECT_EQ(s.get("VIDEO", "Adapter"), "Hercules");  // values keep their case
  EXPECT_EQ(s.get("drive.c", "path"), "../Disk/C");
  EXPECT_EQ(s.get_int("drive.C", "free", -1), 0x1000);
  EXPECT_EQ(s.get_int("drive.C", "path", -1), -1);  // not a number
  EXPECT_FALSE(s.get_bool("sound", "speaker", true));
  EXPECT_TRUE(s.get_bool("mouse", "driver", true));
  EXPECT_EQ(s.get("clock", "mode", "virtual"), "virtual");
  // A repeated key keeps its first place and takes the last value.
  auto sim = s.section("sim");
  ASSERT_EQ(sim.size(), 2u);
  EXPECT_EQ(sim[0].first, "paper");
  EXPECT_EQ(sim[0].second, "in");
  EXPECT_EQ(sim[1].second, "6 5 6 4");
}

TEST(CoreSettings, MalformedLinesAreNamed) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"[display]\nfrontend headless\n", "line 2: expected key = value"},
      {"[display\n", "line 1: bad section header"},
      {"[ ]\n", "line 1: bad section header"},
      {"\n\n[video] adapter\n", "line 3: expected key = value after the section name"},
      {"[a]\n= value\n", "line 2: expected key = value"},
  };
  for (const Case& c : cases) {
    std::string error;
    pc::Settings::parse(c.text, &error);
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(CoreSettings, CheckRejectsUnknownChoices) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"", true},
      {"[display]\nfrontend = headless\n[video]\nadapter = EGA64\n[clock]\nmode = real\n", true},
      {"[video]\nadapter = cga\n", false},
      {"[display]\nfrontend = window\n", false},
      {"[clock]\nmode = fast\n", false},
      {"[sdl]\nscale = 5\n", false},
      {"[sound]\nspeaker = loud\n", false},
      {"[video]\nadapter =\n", false},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(pc::Settings::parse(c.text).check(&error), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_NE(error.find("expected one of"), std::string::npos) << error;
    }
  }
}

TEST(CoreSettings, LoadGivesPathsRelativeToTheFileAndReportsFailures) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("inkpc_settings_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "good.ini") << "[trace]\nfile = out/trace.txt\n[input]\nscript = /abs/s\n";
  std::ofstream(dir / "bad.ini") << "[trace]\nfile\n";

  pc::Settings s;
  std::string error;
  ASSERT_TRUE(pc::Settings::load((dir / "good.ini").string(), &s, &error)) << error;
  EXPECT_EQ(s.path("trace", "file"), (dir / "out/trace.txt").string());
  EXPECT_EQ(s.path("input", "script"), "/abs/s");
  EXPECT_EQ(s.path("input", "missing"), "");

  EXPECT_FALSE(pc::Settings::load((dir / "bad.ini").string(), &s, &error));
  EXPECT_EQ(error, (dir / "bad.ini").string() + ": line 2: expected key = value");
  EXPECT_FALSE(pc::Settings::load((dir / "none.ini").string(), &s, &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
  // A folder is not a settings file, even though it can be opened.
  EXPECT_FALSE(pc::Settings::load(dir.string(), &s, &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
