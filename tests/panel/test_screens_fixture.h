// The started panel with a stand-in user for its modal screens: each time a screen polls and
// finds nothing to do, the user does the next thing the test queued (a key, a click, a look at
// the screen). With nothing queued the user presses Esc now and then, and a screen that still
// does not close fails the test rather than hanging it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "pc/frontend/frontend.h"
#include "pc/keyboard.h"
#include "pc/lpt/endpoint.h"
#include "pc/lpt/lpt.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/services.h"
#include "pc/trace.h"
#include "tests/panel/test_spine_fixture.h"
#include "tests/panel/test_status_fixture.h"

namespace screens_test {

using namespace spine_test;  // key words

struct Stuck {};  // thrown out of a screen that Esc does not close

class User final : public pc::Frontend {
 public:
  void pump(pc::Machine&) override {}
  void idle(pc::Machine& m, unsigned) override {
    ++idles;
    if (!steps.empty()) {
      auto step = std::move(steps.front());
      steps.pop_front();
      step();
      return;
    }
    if (++spare % 10000 == 0) m.keyboard().push(kEsc);
    if (spare > 1000000) throw Stuck{};
  }
  void tone(unsigned, unsigned) override {}
  void finish(pc::Machine&, int) override {}

  std::deque<std::function<void()>> steps;
  long idles = 0, spare = 0;
};

inline std::string read_host_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Bytes of the four planes, for "nothing changed" checks.
inline std::vector<uint8_t> display_memory() {
  std::vector<uint8_t> v;
  for (int k = 0; k < 4; ++k) v.insert(v.end(), pc::vram_plane(k), pc::vram_plane(k) + 38400);
  return v;
}

class Screens : public Started {
 protected:
  void SetUp() override {
    Started::SetUp();
    park_pointer();
    m().trace().keep_in_memory(true);
    auto u = std::make_unique<User>();
    user_ = u.get();
    m().set_frontend(std::move(u));
  }
  void TearDown() override {
    EXPECT_TRUE(user_->steps.empty()) << user_->steps.size() << " steps were never taken";
    Started::TearDown();
  }

  // What the user does at the next idle polls, in order.
  void then(std::function<void()> step) { user_->steps.push_back(std::move(step)); }
  void then_key(uint16_t word) {
    then([this, word] { m().keyboard().push(word); });
  }
  void then_keys(std::initializer_list<uint16_t> words) {
    for (uint16_t w : words) then_key(w);
  }
  // A press and release there; the pointer stays where it was pressed.
  void then_click(int x, int y, int button = 0) {
    then([this, x, y, button] {
      m().mouse().host_motion(x, y);
      m().mouse().host_button(button, true);
      m().mouse().host_button(button, false);
    });
  }
  // A look at the screen while it waits (the step runs inside its loop).
  void then_check(std::function<void()> check) { then(std::move(check)); }

  // A data file in the program's folder.
  void write_data(const std::string& name, const std::string& bytes) {
    std::ofstream(screen_.dir() + "/QX2740/" + name, std::ios::binary) << bytes;
  }
  void copy_asset(const std::string& from, const std::string& name) {
    std::filesystem::copy_file(std::string(INK_SOURCE_DIR) + "/assets/" + from,
                               screen_.dir() + "/QX2740/" + name,
                               std::filesystem::copy_options::overwrite_existing);
  }

  // A word for the simulated printer on LPT1.
  void sim(const std::string& words) {
    std::string reply;
    ASSERT_TRUE(m().lpt().control(words, &reply)) << words << ": " << reply;
  }

  // A printer of its own on LPT1 that keeps what it prints in out_; everything printed so far,
  // job after job.
  void keep_printouts() {
    std::string err;
    m().lpt().set_endpoint(1, pc::make_endpoint("sim", out_.string(), &err));
    ASSERT_EQ(err, "");
  }
  std::string printed() {
    namespace fs = std::filesystem;
    std::string all;
    if (!fs::exists(out_)) return all;
    std::vector<fs::path> jobs;
    for (const auto& e : fs::directory_iterator(out_)) jobs.push_back(e.path());
    std::sort(jobs.begin(), jobs.end());
    for (const fs::path& j : jobs) all += read_host_file(j.string());
    return all;
  }

  const std::string& trace() { return m().trace().kept(); }
  size_t mark() { return trace().size(); }
  std::string since(size_t at) { return trace().substr(at); }

  User* user_ = nullptr;
  std::filesystem::path out_ = std::filesystem::path(screen_.dir()) / "printed";
};

using printer_test::count;

}  // namespace screens_test
