#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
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
      "[memory]\n"
      "far = 010\n"
      "free = 99999999999999999999\n"
      "[sound]\n"
      "speaker = off\n"
      "[sim]\n"
      "paper = out\n"
      "ink = 6 5 6 4\n"
      "paper = in\n",
      &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(s.get("display", "frontend"), "headless");
  EXPECT_EQ(s.get("VIDEO", "Adapter"), "hercules");  // a choice is kept in lower case
  EXPECT_EQ(s.get("drive.c", "path"), "../Disk/C");  // other values keep their case
  EXPECT_EQ(s.get_int("drive.C", "free", -1), 0x1000);
  EXPECT_EQ(s.get_int("drive.C", "path", -1), -1);  // not a number
  EXPECT_EQ(s.get_int("memory", "far", -1), 10);    // no octal
  EXPECT_EQ(s.get_int("memory", "free", -1), -1);   // out of range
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

// A UTF-8 byte-order mark that begins the file is no part of its first line; anywhere else, or
// cut short, it is text like any other.
TEST(CoreSettings, AByteOrderMarkAtTheStartIsSkipped) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    std::string text;
    std::string error;    // "" when it parses
    std::string adapter;  // [video] adapter then
  } cases[] = {
      {bom + "[video]\nadapter = ega\n", "", "ega"},
      {bom + "[video] adapter = ega\r\n", "", "ega"},
      {bom + "# settings\r\n[video]\nadapter = ega\n", "", "ega"},
      {bom + "\n[video]\nadapter = ega\n", "", "ega"},
      {bom, "", ""},
      {bom + bom + "[video]\nadapter = ega\n", "line 1: expected key = value", ""},
      {"\xEF\xBB[video]\nadapter = ega\n", "line 1: expected key = value", ""},
      {"[video]\n" + bom + "[sound]\n", "line 2: expected key = value", ""},
  };
  for (const Case& c : cases) {
    std::string error;
    pc::Settings s = pc::Settings::parse(c.text, &error);
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_EQ(s.get("video", "adapter"), c.adapter) << c.text;
    if (c.error.empty()) {
      EXPECT_TRUE(s.check(&error)) << c.text << ": " << error;
    }
  }
}

TEST(CoreSettings, CheckRefusesUnknownSectionsKeysAndValues) {
  const std::string choices = ": expected one of ";
  const std::string bytes = ": expected a number of bytes (decimal, or hex after 0x)";
  const std::string endpoints =
      ": expected auto, sim, sim:<socket>, usblp:<device>, file:<path> or none";
  const std::string sections =
      ": unknown section (known: display, sdl, web, video, clock, input, mouse, sound, drive.A to "
      "drive.Z, lpt1 to lpt3, sim, programs, windows, memory, trace)";
  struct Case {
    std::string text;
    std::string error;  // "" when the settings are good
  } cases[] = {
      {"", ""},
      {"[display]\nfrontend = Headless\n[video]\nadapter = EGA64\n[clock]\nmode = REAL\n", ""},
      {"[drive.c]\npath = /x\nremovable = Yes\nfree = 0x1000\n[drive.Z] path = z\n"
       "[lpt3]\nendpoint = file:out.prn\n[lpt2]\nendpoint = sim:/run/s\n[sim]\noutput = o\n"
       "paper = out\n[memory]\nfar = 1048576\nfree = 0\n[windows]\nmode = Enhanced\nvxd = no\n"
       "[mouse]\nbuttons = 2\ndriver = off\n[sdl]\nscale = 4\n[sound]\nspeaker = 0\n"
       "[input]\nscript = s.txt\n[trace]\nfile =\n",
       ""},
      {"[video]\nadapter = cga\n",
       "[video] adapter = cga" + choices + "vga ega ega64 egamono hercules none"},
      {"[video]\nadapter =\n",
       "[video] adapter = " + choices + "vga ega ega64 egamono hercules none"},
      {"[display]\nfrontend = window\n", "[display] frontend = window" + choices + "sdl headless"},
      {"[clock]\nmode = fast\n", "[clock] mode = fast" + choices + "real virtual"},
      {"[sdl]\nscale = 5\n", "[sdl] scale = 5" + choices + "1 2 3 4"},
      {"[sound]\nspeaker = loud\n",
       "[sound] speaker = loud" + choices + "yes no on off true false 1 0"},
      {"[mouse]\nbuttons = 7\n", "[mouse] buttons = 7" + choices + "2 3"},
      {"[windows]\nmode = bogus\n", "[windows] mode = bogus" + choices + "none standard enhanced"},
      {"[memory]\nfar = 99999999999999999999\n", "[memory] far = 99999999999999999999" + bytes},
      {"[memory]\nfar = -5\n", "[memory] far = -5" + bytes},
      {"[drive.C]\npath = c\nfree = 12k\n", "[drive.c] free = 12k" + bytes},
      {"[lpt1]\nendpoint = bogus\n", "[lpt1] endpoint = bogus" + endpoints},
      {"[lpt2]\nendpoint = usblp:\n", "[lpt2] endpoint = usblp:" + endpoints},
      {"[lpt1]\nendpoint = SIM\n", "[lpt1] endpoint = SIM" + endpoints},
      {"[drive.@]\npath = /tmp\n", "[drive.@]" + sections},
      {"[drive.cd]\npath = /tmp\n", "[drive.cd]" + sections},
      {"[lpt9]\nendpoint = sim\n", "[lpt9]" + sections},
      {"[lpt0]\nendpoint = sim\n", "[lpt0]" + sections},
      {"[dispaly]\nfrontend = sdl\n", "[dispaly]" + sections},
      {"[video]\nadaptor = vga\n", "[video] adaptor: unknown key (known: adapter)"},
      {"[drive.D]\nremovable = yes\n", "[drive.d]: needs path = <host folder>"},
      {"[drive.D]\npath =\n", "[drive.d] path: needs a host folder"},
      {"[drive.A]\npath = /a\nreadonly = yes\n[sim]\nstate = none\n[lpt1]\nendpoint = sim:\n"
       "[programs]\npkunzjr = /usr/lib/inkdesk/pkunzjr\nink-2_x = /bin/true\n",
       ""},
      // A program name is a DOS name, and the program it maps to a plain absolute path.
      {"[programs]\n../sh = /bin/sh\n", "[programs] ../sh: not a DOS program name"},
      {"[programs]\ntoolongname = /bin/sh\n", "[programs] toolongname: not a DOS program name"},
      {"[programs]\npkunzjr = bin/pkunzjr\n",
       "[programs] pkunzjr = bin/pkunzjr: the installed program must be an absolute path: not an "
       "absolute path"},
      {"[programs]\npkunzjr = /usr/lib/../../bin/sh\n",
       "[programs] pkunzjr = /usr/lib/../../bin/sh: the installed program must be an absolute "
       "path: holds a \".\" or \"..\" component"},
      // A bad value is quoted short, with control bytes shown as "?".
      {"[video]\nadapter = a\x1b[2jb\n", "[video] adapter = a?[2jb" + choices},
      {"[video]\nadapter = " + std::string(5000, 'x') + "\n",
       "[video] adapter = " + std::string(77, 'x') + "..." + choices},
      {std::string("[").append(300, 'q') + "]\n",
       std::string("[").append(77, 'q') + "...]" + sections},
  };
  for (const Case& c : cases) {
    std::string parse_error, error;
    pc::Settings s = pc::Settings::parse(c.text, &parse_error);
    ASSERT_EQ(parse_error, "") << c.text;
    EXPECT_EQ(s.check(&error), c.error.empty()) << c.text;
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.text.substr(0, 100);
    EXPECT_LT(error.size(), 300u) << c.text.substr(0, 100);
  }
}

TEST(CoreSettings, LoadGivesPathsRelativeToTheFileAndReportsFailures) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("inkpc_settings_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "good.ini") << "[trace]\nfile = out/trace.txt\n[input]\nscript = /abs/s\n";
  std::ofstream(dir / "bad.ini") << "[trace]\nfile\n";
  std::ofstream(dir / "bom.ini") << "\xEF\xBB\xBF[trace]\r\nfile = t.txt\r\n";

  pc::Settings s;
  std::string error;
  ASSERT_TRUE(pc::Settings::load((dir / "good.ini").string(), &s, &error)) << error;
  EXPECT_EQ(s.path("trace", "file"), (dir / "out/trace.txt").string());
  EXPECT_EQ(s.path("input", "script"), "/abs/s");
  EXPECT_EQ(s.path("input", "missing"), "");

  ASSERT_TRUE(pc::Settings::load((dir / "bom.ini").string(), &s, &error)) << error;
  EXPECT_EQ(s.path("trace", "file"), (dir / "t.txt").string());

  EXPECT_FALSE(pc::Settings::load((dir / "bad.ini").string(), &s, &error));
  EXPECT_EQ(error, (dir / "bad.ini").string() + ": line 2: expected key = value");
  fs::remove_all(dir);
}

// Only a regular file of a sane size is read: a device, a FIFO or a folder neither blocks the
// start nor fills the memory.
TEST(CoreSettings, LoadRefusesSpecialAndHugeFiles) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("inkpc_special_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "folder");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::string comment = std::string("#").append(99, '-') + "\n";
  std::string full;
  while (full.size() + comment.size() <= pc::Settings::kMaxBytes) full += comment;
  full += std::string(pc::Settings::kMaxBytes - full.size(), '\n');
  std::ofstream(dir / "full.ini") << full;
  std::ofstream(dir / "over.ini") << full << "\n";

  struct Case {
    std::string path;
    std::string error;  // after "cannot read <path>: "; "" when it loads
  } cases[] = {
      {"/dev/zero", "not a regular file"},
      {"/dev/null", "not a regular file"},
      {(dir / "fifo").string(), "not a regular file"},
      {(dir / "folder").string(), "a folder, not a file"},
      {(dir / "none.ini").string(), "No such file or directory"},
      {(dir / "over.ini").string(), "larger than 1048576 bytes"},
      {(dir / "full.ini").string(), ""},
  };
  for (const Case& c : cases) {
    pc::Settings s;
    std::string error;
    EXPECT_EQ(pc::Settings::load(c.path, &s, &error), c.error.empty()) << c.path;
    if (!c.error.empty()) {
      EXPECT_EQ(error, "cannot read " + c.path + ": " + c.error);
    }
  }
  fs::remove_all(dir);
}

// The settings that ship (the staged disk's and the example of every key) are ones the machine
// takes.
TEST(CoreSettings, TheShippedSettingsPassTheCheck) {
  for (const char* file : {"assets/disk/inkpc.ini", "assets/inkpc.example.ini"}) {
    pc::Settings s;
    std::string error;
    ASSERT_TRUE(pc::Settings::load(std::string(INK_SOURCE_DIR) + "/" + file, &s, &error)) << error;
    EXPECT_TRUE(s.check(&error)) << file << ": " << error;
  }
}

}  // namespace
