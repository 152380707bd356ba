// What the printer prints, and the two roads into it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "sim/engine.h"
#include "tests/sim/sim_helpers.h"

using namespace simtest;
namespace fs = std::filesystem;

namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    char tmpl[] = "/tmp/sim-jobs-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path); }
};

std::string file_text(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void bios_print(sim::Printer& p, std::string_view s) {
  for (char c : s) {
    const uint8_t b = static_cast<uint8_t>(c);
    p.forward(&b, 1);
  }
}

TEST(SimJobs, MaintenanceJobsAndWhatTheyPrint) {
  TempDir dir;
  sim::Engine e(sim::EngineOptions{dir.path.string(), {}, {}});
  command(e, hex("A5 00 07 40 E0 E7 01 05 08 FF"));  // self-test
  command(e, hex("A5 00 06 40 E0 0B 01 00 01"));     // patterns, black
  command(e, hex("A5 00 06 40 E0 0B 01 00 02"));     // patterns, colour
  command(e, hex("A5 00 08 40 E0 0B 04 00 00 00 03"));
  command(e, hex("A5 00 08 40 E0 0B 04 00 00 01 05"));
  command(e, hex("A5 00 04 40 E0 0D 01"));  // clean
  words(e, "ink 1 2 3 4");
  command(e, hex("A5 00 05 40 E0 09 01 01"));
  EXPECT_EQ(e.conditions().ink[0], 7);
  EXPECT_EQ(e.conditions().ink[1], 2);
  command(e, hex("A5 00 07 40 E0 09 03 02 03 04"));
  EXPECT_EQ(e.conditions().ink[3], 7);
  EXPECT_EQ(e.settings().pattern_black, 3);
  EXPECT_EQ(e.settings().pattern_colour, 5);

  std::vector<std::string> whats;
  for (const sim::Received& r : e.received()) whats.push_back(r.what);
  EXPECT_EQ(whats, (std::vector<std::string>{"self-test", "alignment black", "alignment colour",
                                             "pattern black 03", "pattern colour 05", "clean",
                                             "ink-reset black", "ink-reset colour"}));

  ASSERT_EQ(e.jobs().size(), 3u);
  EXPECT_EQ(e.jobs()[0].kind, "self-test");
  EXPECT_NE(e.jobs()[0].content.find("Orvenna Color Tessavolen 2740"), std::string::npos);
  for (int j : {1, 2})
    for (const char* n : {"No. 1", "No. 2", "No. 3", "No. 4", "No. 5"})
      EXPECT_NE(e.jobs()[j].content.find(n), std::string::npos) << j << n;
  for (const sim::Job& j : e.jobs()) {
    ASSERT_FALSE(j.file.empty());
    EXPECT_EQ(file_text(j.file), j.content);
  }
  EXPECT_EQ(fs::path(e.jobs()[1].file).filename(), "job-0002-alignment-black.txt");
}

TEST(SimJobs, TextJobEndsAtFormFeedAndKeepsEarlierFiles) {
  TempDir dir;
  { std::ofstream(dir.path / "job-0001-text.txt") << "from an earlier run"; }
  sim::Engine e(sim::EngineOptions{dir.path.string(), {}, {}});
  bios_print(e, "Hello\r\nsecond line \xA5 with a lone A5\r\n\f");
  bios_print(e, "page two");
  ASSERT_EQ(e.jobs().size(), 2u);
  EXPECT_EQ(e.jobs()[0].content, "Hello\r\nsecond line \xA5 with a lone A5\r\n\f");
  EXPECT_FALSE(e.jobs()[0].open);
  EXPECT_TRUE(e.jobs()[1].open);
  EXPECT_EQ(file_text(e.jobs()[1].file), "page two");  // readable while it prints
  EXPECT_EQ(file_text((dir.path / "job-0001-text.txt").string()), "from an earlier run");
  EXPECT_EQ(fs::path(e.jobs()[0].file).filename(), "job-0002-text.txt");
  EXPECT_TRUE(e.received().empty());
}

// A folder problem is told as it happens and the job is still kept; a name someone else has
// put in the folder (a link to elsewhere) is never written through.
TEST(SimJobs, FolderProblemsAreToldAtOnceAndLinksAreNotFollowed) {
  TempDir dir;
  const fs::path target = dir.path / "elsewhere";
  { std::ofstream(target) << "not the printer's"; }
  fs::create_symlink(target, dir.path / "job-0001-self-test.txt");
  for (int i = 2; i <= 3; ++i)
    std::ofstream(dir.path / ("job-000" + std::to_string(i) + "-text.txt")) << "earlier";

  std::vector<std::string> told;
  sim::Spool spool(dir.path.string(), 3);
  spool.set_report([&](const std::string& why) { told.push_back(why); });
  spool.print("self-test", "page");
  EXPECT_EQ(file_text(target.string()), "not the printer's");
  EXPECT_EQ(fs::path(spool.jobs().back().file).filename(), "job-0002-self-test.txt");
  EXPECT_TRUE(told.empty());

  // Three numbers looked at from 3 on, all taken.
  for (int i = 4; i <= 5; ++i)
    std::ofstream(dir.path / ("job-000" + std::to_string(i) + "-text.txt")) << "earlier";
  spool.append("text", "abc");
  ASSERT_EQ(told.size(), 1u);  // before the job ends
  EXPECT_NE(told[0].find("no free job file name in " + dir.path.string()), std::string::npos)
      << told[0];
  EXPECT_EQ(spool.jobs().back().file, "");
  spool.end();
  EXPECT_EQ(spool.jobs().back().content, "abc");
  EXPECT_EQ(told.size(), 1u);

  // A folder that cannot be made.
  sim::Spool blocked((target / "sub").string());
  blocked.set_report([&](const std::string& why) { told.push_back(why); });
  blocked.print("text", "x");
  ASSERT_EQ(told.size(), 2u);
  EXPECT_NE(told[1].find("cannot write"), std::string::npos) << told[1];
}

TEST(SimJobs, HexModeDumpsEverythingAfterIt) {
  sim::Engine e;
  bios_print(e, "\x1B[K\x03");
  const uint8_t rest[] = {0x00, 0x00, 0xBA, 0x05};  // count high byte, then the body
  e.forward(rest, sizeof rest);
  ASSERT_TRUE(e.hex_mode());
  bios_print(e, "AB\x1B");
  e.forward(kOptions.data(), kOptions.size());  // a query is printed, not answered
  EXPECT_TRUE(drain(e).size() == 8u);           // only the power-on restart packet
  ASSERT_EQ(e.jobs().size(), 1u);
  EXPECT_EQ(e.jobs()[0].kind, "hex");
  EXPECT_EQ(e.jobs()[0].content, "00000000: 41 42 1B A5 00 04 50 E0 E7 EE");
  words(e, "power-cycle");
  EXPECT_FALSE(e.hex_mode());
  EXPECT_FALSE(e.jobs()[0].open);
}

// The same bytes give the same printer whether they come a byte a time on the data lines or in
// one write on the channel.
TEST(SimJobs, BiosRoadEqualsChannelRoad) {
  const Bytes stream =
      hex("A5 00 07 40 E0 E7 01 05 00 01"
          "A5 00 07 40 E0 E7 01 00 6A 0C A5 00 08 40 E0 E7 01 05 03 00 06"
          "1B 5B 4B 06 00 FF BA 00 00 00 A0"
          "A5 00 08 40 E0 E7 01 05 07 00 42"
          "A5 00 08 40 E0 E7 01 00 52 01 95"
          "A5 00 07 40 E0 E7 01 05 08 FF"
          "A5 00 08 40 E0 0B 04 00 00 00 02"
          "1B 5B 4B 01 00 06"
          "A5 00 07 40 E0 E7 01 00 37 01"
          "A5 00 03 50 04 0A");
  sim::Engine by_bios, by_channel;
  drain(by_bios);
  drain(by_channel);
  for (uint8_t b : stream) by_bios.forward(&b, 1);
  command(by_channel, stream);
  ASSERT_EQ(by_bios.received().size(), by_channel.received().size());
  for (size_t i = 0; i < by_bios.received().size(); ++i) {
    EXPECT_EQ(by_bios.received()[i].what, by_channel.received()[i].what);
    EXPECT_EQ(by_bios.received()[i].bytes, by_channel.received()[i].bytes);
    EXPECT_NE(by_bios.received()[i].what, "unknown");
  }
  EXPECT_EQ(drain(by_bios), drain(by_channel));  // the cartridge reply
  EXPECT_EQ(ask(by_bios, kOptions), ask(by_channel, kOptions));
  ASSERT_EQ(by_bios.jobs().size(), 1u);
  ASSERT_EQ(by_channel.jobs().size(), 1u);
  EXPECT_EQ(by_bios.jobs()[0].content, by_channel.jobs()[0].content);
}

TEST(SimJobs, DataThatOnlyLooksLikeACommand) {
  struct Case {
    const char* bytes;
    size_t commands;
  } cases[] = {
      {"A5 01 07 40", 0},                    // length too big
      {"A5 00 07 41 E0 E7 01 05 00 01", 0},  // not a command kind
      {"A5 A5 00 04 40 E0 0D 01", 1},        // a stray A5 before a command
      {"1B 5B 4C 1B 5B 4B 01 00 06", 1},     // another ESC sequence, then ESC [ K
      {"1B 5B 4B 00 00", 1},                 // an empty ESC [ K
      {"1B 5B 4B FF FF", 0},                 // a long body still arriving
  };
  for (const Case& c : cases) {
    sim::Engine e;
    const Bytes b = hex(c.bytes);
    e.forward(b.data(), b.size());
    EXPECT_EQ(e.received().size(), c.commands) << c.bytes;
  }
}

}  // namespace

namespace {

// Random bytes on both roads and random words never break the printer: it still answers.
TEST(SimJobs, RandomInputLeavesAWorkingPrinter) {
  std::mt19937 rng(2740);
  sim::Engine e;
  Bytes junk(200000);
  for (uint8_t& b : junk) b = static_cast<uint8_t>(rng() % 4 ? rng() : 0xA5 ^ (rng() & 0xBE));
  e.forward(junk.data(), junk.size() / 2);
  e.channel_open();
  e.channel_write(junk.data() + junk.size() / 2, junk.size() / 2);
  e.channel_close();
  for (int i = 0; i < 500; ++i) {
    std::string w;
    for (int k = rng() % 24; k > 0; --k) w += static_cast<char>(rng() % 96 + 32);
    std::string reply;
    e.control(w, &reply);
  }
  words(e, "reset\nreply normal");
  if (e.hex_mode()) words(e, "power-cycle");
  drain(e);
  EXPECT_LE(e.received().size(), sim::Engine::kKeptCommands);
  EXPECT_EQ(ask(e, kOptions).size(), 26u);
}

}  // namespace
