// Fuzz target: any bytes as the installer's read-me, shown in its viewer on the started
// installer with the user's keys and clicks. The viewer must draw only inside the help box and
// leave the plain box when it closes (or, with no file, only its message there), keep no file
// open, and leave the installer's own path and choices as they were.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/drive_machine.h"
#include "fuzz/machine.h"
#include "fuzz/screen_feeder.h"
#include "fuzz/temp_drive.h"
#include "installer/inst.h"
#include "installer/viewer.h"
#include "installer/window.h"
#include "pc/machine.h"
#include "pc/runtime.h"
#include "toolkit/display/surface.h"
#include "toolkit/input/mouse.h"

namespace fuzz_readme {

namespace {

using fuzz_support::Event;

constexpr int kBoxX1 = 75, kBoxY1 = 300, kBoxX2 = 565, kBoxY2 = 400;

struct World {
  fuzz_support::DriveMachine box{"readme"};
  fuzz_support::Feeder* user = nullptr;
  std::vector<uint8_t> plain_box;
  std::string file = (box.root() / "dos-read.me").string();

  World() {
    pc::Machine& m = box.machine();
    pc::CurrentMachine use(m);
    tk::mou_reset_for_tests();
    tk::reset_display();
    auto feeder = std::make_unique<fuzz_support::Feeder>();
    user = feeder.get();
    m.set_frontend(std::move(feeder));
    inst::reset_for_tests();
    static char argv0[] = "C:\\INKINST.EXE";
    static char* argv[] = {argv0, nullptr};
    inst::start_up(1, argv);
    fuzz_support::park_pointer(m);
    inst::help_box();
    plain_box = fuzz_support::planes();
  }
};

std::unique_ptr<World>& world_slot() {
  static std::unique_ptr<World> w;
  return w;
}

World& world() {
  if (!world_slot()) world_slot() = std::make_unique<World>();
  return *world_slot();
}

}  // namespace

// One input; false when a property does not hold.
bool one(const uint8_t* data, size_t size) {
  World& w = world();
  pc::Machine& m = w.box.machine();
  pc::CurrentMachine use(m);
  if (size == 0) return true;
  // The first byte: whether there is a file, and how long it is (in 64-byte steps beyond one
  // byte's worth); the file; then the user's events.
  const uint8_t mode = data[0];
  size_t at = 1, length = size > 1 ? data[at++] : 0;
  if (mode & 0x80 && at < size) length = length * 64 + data[at++];
  length = std::min(length, size - at);
  if (mode & 1) {
    std::filesystem::remove(w.file);
  } else {
    fuzz_support::put_file(w.file, data + at, length);
  }
  at += length;
  std::vector<Event> list;
  while (at < size && list.size() < 400) {
    Event e;
    const uint8_t what = data[at++];
    if (what < 0xC0) {
      e.word = fuzz_support::kScreenKeys[what % (sizeof fuzz_support::kScreenKeys / 2)];
    } else {
      e.kind = Event::click;
      for (int k = 0; k < 2; ++k) e.x = e.x << 8 | (at < size ? data[at++] : 0);
      for (int k = 0; k < 2; ++k) e.y = e.y << 8 | (at < size ? data[at++] : 0);
      e.x %= 640, e.y %= 480, e.button = what & 1;
    }
    list.push_back(e);
  }

  char path[sizeof inst::Install_path];
  std::memcpy(path, inst::Install_path, sizeof path);
  const int16_t flags[2] = {inst::flag_path, inst::flag_device};
  m.keyboard().clear();
  fuzz_support::park_pointer(m);
  const std::vector<uint8_t> before = fuzz_support::planes();
  w.user->start(list, [](pc::Machine& mm) { mm.keyboard().push(fuzz_support::kEsc); });
  inst::view_txt("dos-read.me");
  fuzz_support::park_pointer(m);
  const std::vector<uint8_t> after = fuzz_support::planes();
  bool ok = fuzz_support::same_pixels(before, after, kBoxX1, kBoxY1, kBoxX2, kBoxY2, false);
  if (!(mode & 1))
    ok = ok && fuzz_support::same_pixels(w.plain_box, after, kBoxX1, kBoxY1, kBoxX2, kBoxY2, true);
  ok = ok && std::memcmp(path, inst::Install_path, sizeof path) == 0 &&
       flags[0] == inst::flag_path && flags[1] == inst::flag_device;
  // The missing file's message goes, so that the next input starts from the plain box.
  inst::help_box();
  m.keyboard().clear();
  tk::meq_clrallevn();
  w.user->start({}, nullptr);
  return fuzz_support::close_program_handles() == 0 && ok;
}

// The installer's and the toolkit's state as a fresh process has it, and the machine gone: for
// a replay among other tests.
void end_run() {
  if (!world_slot()) return;
  {
    pc::CurrentMachine use(world_slot()->box.machine());
    inst::reset_for_tests();
    tk::mou_reset_for_tests();
    tk::reset_display();
  }
  world_slot().reset();
}

}  // namespace fuzz_readme

#ifndef INK_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_readme::one(data, size)) __builtin_trap();
  return 0;
}
#endif
