// The installer started in-process on a fresh machine. Drive A: is a removable temporary folder
// holding a distribution disk (the real unzip tool, a small panel archive with the real
// inkdesk.cfg, the read-me), drive C: a fixed one with an AUTOEXEC.BAT and a CONFIG.SYS, and the
// program runs as A:\INKINST.EXE with A: current, as from the A> prompt. A stand-in user does what
// the test queued each time one of the installer's loops polls and finds nothing.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "installer/inst.h"
#include "installer/messages.h"
#include "installer/window.h"
#include "pc/dos/dos.h"
#include "tests/installer/zip_fixture.h"
#include "tests/panel/test_screens_fixture.h"
#include "tests/pc/test_dos_fixture.h"
#include "toolkit/input/editor.h"

namespace inst_test {

namespace fs = std::filesystem;
using namespace spine_test;  // key words, label_at
using screens_test::read_host_file;
using screens_test::User;

constexpr uint16_t kLeft = 0x4B00, kRight = 0x4D00, kPgUp = 0x4900, kPgDn = 0x5100;
constexpr char kOldAutoexec[] = "@ECHO OFF\r\nPATH C:\\DOS\r\nPROMPT $P$G\r\n";
constexpr char kOldConfig[] = "FILES=20\r\nDEVICE=C:\\DOS\\HIMEM.SYS\r\n";

struct Done {};  // thrown by a step to leave the main loop

// The stand-in user, and a look at the machine at every interrupt point (the installer's pauses
// among them, where no loop polls).
class Watched final : public pc::Frontend {
 public:
  void pump(pc::Machine&) override {
    if (on_pump) on_pump();
  }
  void idle(pc::Machine& m, unsigned ms) override { user.idle(m, ms); }
  void tone(unsigned, unsigned) override {}
  void finish(pc::Machine&, int) override {}

  User user;
  std::function<void()> on_pump;
};

inline std::string asset(const std::string& name) {
  return read_host_file(std::string(INK_SOURCE_DIR) + "/assets/" + name);
}

class Installer : public ::testing::Test {
 protected:
  void SetUp() override { boot(); }
  void TearDown() override {
    if (user_) {
      EXPECT_TRUE(user_->steps.empty()) << user_->steps.size() << " steps never taken";
    }
    inst::reset_for_tests();
    screen_.reset();
  }

  // A fresh machine and installer: c_keys go into [drive.C] ("free = ..."), more_ini after it.
  void boot(const std::string& c_keys = "", const std::string& more_ini = "") {
    if (user_) user_->steps.clear();
    user_ = nullptr;
    watched_ = nullptr;
    inst::reset_for_tests();
    screen_.reset();
    disk_a_ = std::make_unique<dostest::TempDir>();
    fs::create_directories(a());
    screen_ = std::make_unique<golden::Screen>(c_keys + "[drive.A]\npath = " + a().string() +
                                               "\nremovable = yes\n" + more_ini);
    m().dos().set_current_drive('A');
    tk::reset_editor();
    fs::copy_file(fs::path(INK_BINARY_DIR) / "tools" / "pkunzjr" / "pkunzjr", a() / "pkunzjr");
    ASSERT_TRUE(
        ziptest::make_zip(a() / "inkdesk.zip", {{"INKDESK", "the panel"},
                                                {"INKDESK.CFG", asset("installer/inkdesk.cfg")},
                                                {"PORTLINK.SYS", "the driver"}}));
    dostest::write_file(a() / "dos-read.me", asset("installer/dos-read.me"));
    dostest::write_file(c() / "AUTOEXEC.BAT", kOldAutoexec);
    dostest::write_file(c() / "CONFIG.SYS", kOldConfig);
    m().trace().keep_in_memory(true);
    auto w = std::make_unique<Watched>();
    watched_ = w.get();
    user_ = &w->user;
    m().set_frontend(std::move(w));
    inst::start_up(1, argv_);
    park_pointer();
  }

  pc::Machine& m() { return screen_->machine(); }
  fs::path c() const { return screen_->dir(); }
  fs::path a() const { return disk_a_->path() / "a"; }
  fs::path target() const { return c() / "QX2740"; }

  // What the user does at the next idle polls, in order.
  void then(std::function<void()> step) { user_->steps.push_back(std::move(step)); }
  void then_key(uint16_t word) {
    then([this, word] { m().keyboard().push(word); });
  }
  void then_keys(std::initializer_list<uint16_t> words) {
    for (uint16_t w : words) then_key(w);
  }
  void then_type(const std::string& text) {
    for (char ch : text) then_key(letter(ch));
  }
  void then_click(int x, int y, int button = 0) {
    then([this, x, y, button] {
      m().mouse().host_motion(x, y);
      m().mouse().host_button(button, true);
      m().mouse().host_button(button, false);
    });
  }
  void then_stop() {
    then([] { throw Done{}; });
  }

  // One pass of the main loop for each key (the modal screens it opens take the steps).
  void keys(std::initializer_list<uint16_t> words) {
    for (uint16_t w : words) {
      m().keyboard().push(w);
      inst::main_pass();
    }
  }
  // A click on the main window in one pass.
  void click(int x, int y) {
    m().mouse().host_motion(x, y);
    m().interrupt_point();
    tk::meq_clrallevn();
    m().mouse().host_button(0, true);
    m().mouse().host_button(0, false);
    inst::main_pass();
    park_pointer();
  }
  void park_pointer() {
    m().mouse().host_motion(620, 470);
    m().interrupt_point();
    tk::meq_clrallevn();
  }
  // Runs the main loop until the program ends (its status) or a step stops it (-1).
  int run() {
    try {
      for (;;) inst::main_pass();
    } catch (const pc::ProgramExit& e) {
      return e.status;
    } catch (const Done&) {
      return -1;
    }
  }

  const std::string& trace() { return m().trace().kept(); }
  size_t mark() { return trace().size(); }
  std::string since(size_t at) { return trace().substr(at); }
  // The two tones of the error beep, and the confirmation tone.
  static constexpr const char* kBeepNg = " tone 500 150\n";
  static constexpr const char* kBeepOk = " tone 850 100\n";

  // Every file and folder below drive C:'s folder.
  std::map<std::string, std::string> disk_c() { return ziptest::tree(c()); }

  std::unique_ptr<dostest::TempDir> disk_a_;
  std::unique_ptr<golden::Screen> screen_;
  User* user_ = nullptr;
  Watched* watched_ = nullptr;
  char argv0_[16] = "A:\\INKINST.EXE";
  char* argv_[2] = {argv0_, nullptr};
};

// The result line shows the text in the colour.
inline ::testing::AssertionResult result_line(const char* text, int colour) {
  return golden::text_at(93, 376, text, colour, 3);
}

}  // namespace inst_test
