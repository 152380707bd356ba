// One printer, many programs at once: several inkctl runs changing and asking for settings, two
// inkctl watches and the panel, all on one tessasim daemon. Every reply a program reads is its
// own (checked in its trace, packet by packet, against the request it answers), every watcher
// sees every change of status in order, and nothing fails that would succeed alone.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/ctl/ctl_fixture.h"
#include "tests/ctl/json_parse.h"

namespace {

using ctltest::Box;
using ctltest::Result;

constexpr int kGuardMs = 30000;

std::vector<int> hex_bytes(const std::string& text) {
  std::vector<int> out;
  std::istringstream in(text);
  std::string b;
  while (in >> b) out.push_back(std::stoi(b, nullptr, 16));
  return out;
}

// What a request's reply looks like: the bytes it repeats at fixed offsets.
bool answers(const std::vector<int>& request, const std::vector<int>& reply) {
  auto at = [](const std::vector<int>& v, size_t i) { return i < v.size() ? v[i] : -1; };
  if (at(request, 3) != 0x50) return false;  // only the queries are answered
  if (at(request, 4) == 0xE0) return at(reply, 4) == 0xE0 && at(reply, 5) == 0xE7;  // options
  if (at(request, 4) == 0x04) return at(reply, 5) == at(request, 5);  // cartridge or ink
  if (at(request, 4) == 0x03) return at(reply, 4) == 0x03;            // the report selection
  return false;
}

// The packets of a trace's reads, each checked against the last query written: a status packet
// (0xFF at offset 4, sent unasked to every program) or the reply of that query. The lines where
// a read is neither, one a line.
std::string foreign_replies(const std::string& trace) {
  std::string problems;
  std::vector<int> request;
  for (const std::string& line : ctltest::lines_with(trace, " bidi1 ")) {
    const size_t w = line.find(" bidi1 write");
    if (w != std::string::npos) {
      request = hex_bytes(line.substr(w + 12));
      continue;
    }
    const size_t r = line.find(" bidi1 read");
    if (r == std::string::npos) continue;
    const std::vector<int> bytes = hex_bytes(line.substr(r + 11));
    // The device ID, read on a channel of its own, begins with its whole length.
    if (bytes.size() >= 2 && size_t(bytes[0] << 8 | bytes[1]) == bytes.size()) continue;
    for (size_t p = 0; p + 3 <= bytes.size();) {
      const size_t len = size_t(bytes[p + 1] << 8 | bytes[p + 2]);
      const std::vector<int> packet(bytes.begin() + long(p),
                                    bytes.begin() + long(std::min(bytes.size(), p + 3 + len)));
      const bool status = packet.size() > 4 && packet[4] == 0xFF;
      if (bytes[p] != 0xA5 || (!status && !answers(request, packet))) {
        problems += line + "\n";
        break;
      }
      p += 3 + len;
    }
  }
  return problems;
}

// The panel, headless on the real clock (so that it polls every 2 s as a user's does), on a copy
// of the staged hard disk, its printer the daemon's.
ctltest::Child start_panel(const Box& box, const std::string& endpoint) {
  namespace fs = std::filesystem;
  fs::copy(fs::path(INK_BINARY_DIR) / "stage" / "disk" / "C", box.root() / "C",
           fs::copy_options::recursive);
  std::ofstream(box.root() / "script.txt") << "wait 120000\nkey Alt-X\n";
  std::ofstream(box.settings(), std::ios::app)
      << "[display]\nfrontend = headless\n[clock]\nmode = real\n[input]\nscript = script.txt\n"
         "[drive.C]\npath = C\n[lpt1]\nendpoint = "
      << endpoint << "\n";
  return ctltest::Child({(box.root() / "C" / "QX2740" / "inkdesk").string()}, box.root(),
                        box.settings());
}

// Four programs each change a setting of their own now and then and ask for the settings and the
// status in between, all at once, while the panel polls the same printer and a watch follows it.
TEST(InkctlSharing, ProgramsAtOnceEachReadOnlyTheirOwnReplies) {
  Box daemon_box;
  ctltest::Daemon daemon(daemon_box, "cartridge colour\nink 6 5 6 4");
  ASSERT_TRUE(daemon.ready());
  const std::string endpoint = daemon.endpoint();
  Box panel_box;
  ctltest::Child panel = start_panel(panel_box, endpoint);
  ASSERT_TRUE(panel.running());
  // Its start-up detection done; its polls come while the others run, for 3 s.
  for (int waited = 0; waited < kGuardMs && panel_box.trace().find(" mode 12") == std::string::npos;
       waited += 10)
    usleep(10000);
  ASSERT_NE(panel_box.trace().find(" mode 12"), std::string::npos) << panel_box.trace();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  Box watch_box;
  ctltest::Child watch = watch_box.start({"watch", "--json", "--endpoint", endpoint});
  ASSERT_NE(watch.out_until("\n", kGuardMs), "");

  struct Runner {
    const char* setting;
    std::vector<const char*> values;
  };
  const Runner runners[] = {{"paper", {"a4", "letter", "b5", "legal"}},
                            {"cr", {"cr=cr+lf", "cr=cr"}},
                            {"autowrap", {"off", "on"}},
                            {"symbol-set", {"pc-8", "roman-8", "iso latin 1"}}};
  struct Run {
    std::vector<std::string> args;
    Result result;
  };
  std::vector<std::vector<Run>> runs(std::size(runners));
  std::vector<std::thread> threads;
  for (size_t i = 0; i < std::size(runners); ++i) {
    threads.emplace_back([&, i] {
      Box box;
      std::mt19937 random(unsigned(i + 1));
      while (std::chrono::steady_clock::now() < until) {
        std::vector<std::string> args;
        switch (random() % 4) {
          case 0:
          case 1: {
            const auto& values = runners[i].values;
            args = {"set", runners[i].setting, values[random() % values.size()]};
            break;
          }
          case 2:
            args = {"settings", "--json"};
            break;
          default:
            args = {"status", "--json"};
            break;
        }
        args.insert(args.end(), {"--endpoint", endpoint});
        runs[i].push_back({args, box.run(args)});
      }
    });
  }
  for (std::thread& t : threads) t.join();
  watch.signal(SIGTERM);
  const Result watched = watch.finish();
  panel.signal(SIGKILL);
  panel.finish();

  int commands = 0;
  for (const auto& program : runs) {
    for (const Run& r : program) {
      ++commands;
      std::string line;
      for (const std::string& a : r.args) line += a + " ";
      EXPECT_EQ(r.result.status, 0) << line << "\n" << r.result.err << r.result.out;
      EXPECT_EQ(foreign_replies(r.result.trace), "") << line;
    }
  }
  EXPECT_GE(commands, 40);
  EXPECT_EQ(watched.status, 0) << watched.err;
  EXPECT_EQ(foreign_replies(watch_box.trace()), "");
  const std::string panel_trace = panel_box.trace();
  EXPECT_GE(ctltest::lines_with(panel_trace, " bidi1 read").size(), 2u)
      << "the panel polls the printer too:\n"
      << panel_trace;
  EXPECT_EQ(foreign_replies(panel_trace), "");
  // Each program's last word stands on the printer: nothing was lost between them.
  const Result settings = Box().run({"settings", "--json", "--endpoint", endpoint});
  ASSERT_EQ(settings.status, 0) << settings.err;
  jsontest::Value v;
  ASSERT_TRUE(jsontest::parse(settings.out, &v)) << settings.out;
  for (size_t i = 0; i < std::size(runners); ++i) {
    std::string last;
    for (const Run& r : runs[i])
      if (r.args[0] == "set") last = r.args[2];
    if (last.empty()) continue;
    std::string got = v[runners[i].setting].string;
    std::transform(got.begin(), got.end(), got.begin(), ::tolower);
    EXPECT_EQ(got.substr(0, last.size()), last) << runners[i].setting;
  }
}

// The daemon's printer goes through one change after another: each watcher reports every one,
// in order, the ready state between them included.
TEST(InkctlSharing, EveryWatcherSeesEveryChangeInOrder) {
  Box daemon_box;
  ctltest::Daemon daemon(daemon_box, "cartridge colour");
  ASSERT_TRUE(daemon.ready());
  Box boxes[2];
  ctltest::Child first = boxes[0].start({"watch", "--json", "--endpoint", daemon.endpoint()});
  ctltest::Child second = boxes[1].start({"watch", "--json", "--endpoint", daemon.endpoint()});
  ctltest::Child* watchers[] = {&first, &second};
  for (ctltest::Child* w : watchers) ASSERT_NE(w->out_until("\n", kGuardMs), "");

  struct Change {
    const char* words;
    int status;  // what the watchers report after it
  } changes[] = {{"offline on", 1}, {"offline off", 0}, {"jam on", 3},    {"jam off", 0},
                 {"error 41", 7},   {"error clear", 0}, {"error 59", 12}, {"error clear", 0}};
  for (const Change& c : changes) {
    daemon.ctl(c.words);
    for (size_t i = 0; i < std::size(watchers); ++i) {
      jsontest::Value v;
      const std::string line = watchers[i]->out_until("\n", kGuardMs);
      ASSERT_TRUE(jsontest::parse(line, &v)) << c.words << " watcher " << i << ": " << line;
      EXPECT_EQ(v["status"].number, c.status) << c.words << " watcher " << i << ": " << line;
    }
  }
  for (ctltest::Child* w : watchers) {
    w->signal(SIGTERM);
    EXPECT_EQ(w->finish().status, 0);
  }
  for (Box& b : boxes) EXPECT_EQ(foreign_replies(b.trace()), "");
}

}  // namespace
