// What the printer keeps between runs: its settings and ink counters, in a state file that is
// always whole and never lost when it cannot be read.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim/engine.h"
#include "sim/keep.h"
#include "tests/sim/sim_helpers.h"

using namespace simtest;
namespace fs = std::filesystem;

namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    char tmpl[] = "/tmp/sim-keep-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path); }
};

std::string file_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

sim::EngineOptions keeping(const fs::path& file) {
  sim::EngineOptions o;
  o.state_file = file.string();
  return o;
}

const Bytes kDraft = hex("A5 00 07 40 E0 E7 01 05 00 01");
const Bytes kA4 = hex("A5 00 07 40 E0 E7 01 00 31 1A");
const Bytes kFactoryB0 = hex("1B 5B 4B 06 00 FF BA 00 00 00 B0");

TEST(SimKeep, SettingsAndInkLastUntilAFactoryReset) {
  TempDir dir;
  const fs::path file = dir.path / "state" / "printer.state";  // the folder is made on need
  Bytes factory;
  {
    sim::Engine e(keeping(file));
    factory = ask(e, kOptions);
    EXPECT_FALSE(fs::exists(file));  // nothing changed, nothing written
    command(e, kDraft);
    command(e, kA4);
    words(e, "ink 3 4 5 6");
  }
  EXPECT_EQ(fs::status(file.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
  Bytes changed;
  {
    sim::Engine e(keeping(file));
    changed = ask(e, kOptions);
    EXPECT_NE(changed, factory);
    EXPECT_EQ(changed[9], 0x01);   // Draft
    EXPECT_EQ(changed[11], 0x1A);  // A4
    EXPECT_EQ(e.conditions().ink[3], 6);
    // Switched off and on, a printer that keeps its settings still has them.
    words(e, "power-cycle");
    EXPECT_EQ(ask(e, kOptions), changed);
    command(e, kFactoryB0);
    EXPECT_EQ(ask(e, kOptions), factory);
  }
  {
    sim::Engine e(keeping(file));
    EXPECT_EQ(ask(e, kOptions), factory);
    command(e, kDraft);
    words(e, "reset");  // the test word starts afresh as well
  }
  sim::Engine e(keeping(file));
  EXPECT_EQ(ask(e, kOptions), factory);
  EXPECT_EQ(e.conditions().ink[0], 7);
  // Without a state file nothing is kept, and a power cycle brings the power-on values back.
  sim::Engine plain;
  command(plain, kDraft);
  words(plain, "power-cycle");
  EXPECT_EQ(ask(plain, kOptions), factory);
}

TEST(SimKeep, AFileThatCannotBeReadIsPutAsideAndThePrinterStartsFromTheFactory) {
  sim::Kept k;
  k.settings.quality = 1;
  const std::string good = sim::kept_text(k);
  struct Case {
    std::string text;
    std::string said;
  };
  const Case cases[] = {
      {"inkdesk printer state 2\nquality 1\n", "is from another version"},
      {"something else\n", "is damaged (line 1: not a printer state file)"},
      {"", "is damaged (empty)"},
      {good.substr(0, good.size() - 1), "no line end: the file was cut short"},
      {good.substr(0, good.find("ink ")), "no ink line"},
      {good + "quality 0\n", "line 20: quality twice"},
      {good + "colour 5\n", "unknown key \"colour\""},
      {[&] {
         std::string t = good;
         t.replace(t.find("quality 1"), 9, "quality 256");
         return t;
       }(),
       "quality needs a number 0-255"},
      {[&] {
         std::string t = good;
         t.replace(t.find("ink 7 7 7 7"), 11, "ink 7 7 7");
         return t;
       }(),
       "ink needs four levels"},
      {std::string(sim::StateFile::kMaxBytes + 1, '\n'), "larger than 65536 bytes"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path file = dir.path / "printer.state";
    std::ofstream(file, std::ios::binary) << c.text;
    std::ofstream(dir.path / "printer.state.damaged") << "an earlier one";
    std::string said;
    sim::StateFile f(file.string(), [&](const std::string& t) { said += t; });
    sim::Kept got;
    EXPECT_FALSE(f.load(&got)) << c.said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_NE(said.find("starts from the factory state"), std::string::npos) << said;
    // Kept aside whole under a free name; the earlier one is untouched.
    EXPECT_NE(said.find((dir.path / "printer.state.damaged.2").string()), std::string::npos);
    EXPECT_EQ(file_text(dir.path / "printer.state.damaged.2"), c.text);
    EXPECT_EQ(file_text(dir.path / "printer.state.damaged"), "an earlier one");
    EXPECT_FALSE(fs::exists(file));
  }
  // The engine says it where a daemon's report goes, and runs with the factory settings.
  TempDir dir;
  std::ofstream(dir.path / "printer.state") << "inkdesk printer state 9\n";
  testing::internal::CaptureStderr();
  sim::Engine e(keeping(dir.path / "printer.state"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("simulated printer: the kept state in"), std::string::npos) << err;
  EXPECT_EQ(ask(e, kOptions), ask(*sim::make_engine({}), kOptions));
}

// A write layer that fails after a number of bytes, as a full disk does.
size_t g_allowed = 0;
ssize_t failing_write(int fd, const void* data, size_t n) {
  if (g_allowed == 0) {
    errno = ENOSPC;
    return -1;
  }
  const size_t k = std::min(n, g_allowed);
  g_allowed -= k;
  return ::write(fd, data, k);
}

TEST(SimKeep, ASaveThatFailsAnywhereLeavesTheOldFileWholeAndNoTemporaryFile) {
  TempDir dir;
  const fs::path file = dir.path / "printer.state";
  sim::Kept before, after;
  after.settings.paper = 0x1A;
  after.ink[1] = 2;
  ASSERT_TRUE(sim::StateFile(file.string()).save(before));
  const std::string old_text = file_text(file);
  const std::string new_text = sim::kept_text(after);
  sim::KeepIo io;
  io.write = failing_write;
  for (size_t n = 0; n < new_text.size(); ++n) {
    int told = 0;
    sim::StateFile f(
        file.string(), [&](const std::string&) { ++told; }, io);
    g_allowed = n;
    EXPECT_FALSE(f.save(after)) << n;
    g_allowed = n;
    EXPECT_FALSE(f.save(after)) << n;
    EXPECT_EQ(told, 1) << "a failing save is said once";
    EXPECT_EQ(file_text(file), old_text) << n;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1) << n;
  }
  g_allowed = new_text.size();
  sim::StateFile f(file.string(), {}, io);
  EXPECT_TRUE(f.save(after));
  EXPECT_EQ(file_text(file), new_text);
  sim::Kept loaded;
  EXPECT_TRUE(f.load(&loaded));
  EXPECT_TRUE(loaded == after);
}

}  // namespace
