// Fuzz target: any bytes as the panel's help file and as its sample printout, on the started
// panel, with the user's keys and clicks and the printer going away and back. The help viewer
// must draw only inside the help box and leave the plain box when it closes; the printout must
// draw only there too, send the file's bytes in order, each once, then CR FF (all of them when
// no Esc stopped it), and send nothing for a name that has a folder or drive in it or is a
// device's; no file may stay open.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/drive_machine.h"
#include "fuzz/input.h"
#include "fuzz/machine.h"
#include "fuzz/screen_feeder.h"
#include "fuzz/temp_drive.h"
#include "panel/panel.h"
#include "panel/printer/state.h"
#include "panel/printer/status.h"
#include "panel/reset.h"
#include "panel/viewer.h"
#include "pc/clock.h"
#include "pc/dos/host_dir.h"
#include "pc/lpt/bidi.h"
#include "pc/lpt/endpoint.h"
#include "pc/lpt/lpt.h"
#include "pc/machine.h"
#include "pc/runtime.h"
#include "toolkit/display/surface.h"
#include "toolkit/input/mouse.h"

namespace fuzz_texts {

namespace {

using fuzz_support::Event;

// The simulated printer behind LPT1, keeping what the BIOS gave it to print (and not spooling
// it, so that a long run does not pile jobs up).
class Recorder final : public pc::Endpoint {
 public:
  explicit Recorder(std::unique_ptr<pc::Endpoint> p) : p_(std::move(p)) {}
  uint8_t status_register() override { return p_->status_register(); }
  void put_byte(uint8_t b) override { printed += char(b); }
  bool channel_open() override { return p_->channel_open(); }
  void channel_close() override { p_->channel_close(); }
  uint16_t channel_status() override { return p_->channel_status(); }
  int channel_write(const uint8_t* d, size_t n) override { return p_->channel_write(d, n); }
  int channel_read(uint8_t* b, size_t n) override { return p_->channel_read(b, n); }
  int device_id(uint8_t* b, size_t n) override { return p_->device_id(b, n); }
  bool control(std::string_view w, std::string* r) override { return p_->control(w, r); }
  bool is_simulator() const override { return true; }
  std::string printed;

 private:
  std::unique_ptr<pc::Endpoint> p_;
};

constexpr char kRestore[] =
    "paper in\njam off\noffline off\nbusy off\nnot-ready off\nport-error off\nerror clear\n"
    "cartridge colour\nreply normal\nmute none";
const char* const kFaults[] = {"paper out",     "paper in",       "offline on",   "offline off",
                               "busy on",       "busy off",       "not-ready on", "not-ready off",
                               "port-error on", "port-error off", "jam on",       "jam off"};
// Sample names: the files themselves, devices, names with a drive or a folder; one more comes
// from the input.
const char* const kNames[] = {"SAMPLE.TXT",  "sample.txt", "inkdesk.hlp",  "CON",
                              "BIDI1",       "nul.txt",    "C:SAMPLE.TXT", "..\\SAMPLE.TXT",
                              "/SAMPLE.TXT", "LPT1 .T",    "CLOCK$",       "Bidi3.hlp"};
constexpr int kNameCount = int(sizeof kNames / sizeof *kNames);

// The help box, which the viewer and the printout's messages may draw in.
constexpr int kBoxX1 = 25, kBoxY1 = 329, kBoxX2 = 614, kBoxY2 = 429;

struct World {
  fuzz_support::DriveMachine box{"texts", "[lpt1]\nendpoint = sim\n"};
  fuzz_support::Feeder* user = nullptr;
  std::shared_ptr<Recorder> printer;
  std::vector<uint8_t> plain_box;
  std::string folder = (box.root() / "QX2740").string();

  World() {
    std::filesystem::create_directories(folder);
    fuzz_support::put_file((box.root() / "CONFIG.SYS").string(),
                           "DEVICE=C:\\QX2740\\PORTLINK.SYS\r\n", 31);
    fuzz_support::put_file(folder + "/PORTLINK.SYS", "driver", 6);
    pc::Machine& m = box.machine();
    pc::CurrentMachine use(m);
    tk::mou_reset_for_tests();
    tk::reset_display();
    pc::install_portlink(m);
    std::string err;
    printer = std::make_shared<Recorder>(pc::make_endpoint("sim", "", &err));
    m.lpt().set_endpoint(1, printer);
    auto feeder = std::make_unique<fuzz_support::Feeder>();
    user = feeder.get();
    m.set_frontend(std::move(feeder));
    user->start({}, [](pc::Machine& mm) { mm.keyboard().push(fuzz_support::kEsc); });
    panel::reset_panel();
    static char argv0[] = "C:\\QX2740\\INKDESK.EXE";
    static char* argv[] = {argv0, nullptr};
    panel::start_up(1, argv);
    // The status box is not the readers' business: a poll shows nothing.
    panel::set_status_display([] {});
    // Only the two files the input makes stay in the folder, so that a name from the input can
    // only open one of them.
    std::vector<std::string> names;
    pc::for_each_entry(folder, [&](std::string_view n) { names.emplace_back(n); });
    for (const std::string& n : names) std::filesystem::remove(folder + "/" + n);
    fuzz_support::park_pointer(m);
    panel::plain_help_box();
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

using fuzz_support::Input;

std::vector<Event> events(Input& in, bool printout) {
  std::vector<Event> out;
  while (in.n && out.size() < 400) {
    const uint8_t what = in.byte();
    Event e;
    if (what < 0xC0) {
      e.word = fuzz_support::kScreenKeys[what % (sizeof fuzz_support::kScreenKeys / 2)];
    } else if (what < 0xE0 || !printout) {
      e.kind = Event::click;
      e.x = in.big_word() % 640;
      e.y = in.big_word() % 480;
      e.button = what & 1;
    } else {
      e.kind = Event::printer;
      e.words = kFaults[what % (sizeof kFaults / sizeof *kFaults)];
    }
    out.push_back(e);
  }
  return out;
}

// The name's last part up to its first "." without trailing blanks is one of DOS's or the
// driver's devices.
bool device(const std::string& name) {
  static const char* const kDevices[] = {"CON",  "PRN",    "AUX",   "NUL",   "COM1",
                                         "COM2", "COM3",   "COM4",  "LPT1",  "LPT2",
                                         "LPT3", "CLOCK$", "BIDI1", "BIDI2", "BIDI3"};
  std::string base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = char(std::toupper(static_cast<unsigned char>(c)));
  for (const char* d : kDevices)
    if (base == d) return true;
  return false;
}

// What the printer got is the file's first bytes, then perhaps CR FF; or the page end cut short.
bool printed_from(const std::string& printed, const std::string& file) {
  const std::string whole = file + "\r\f";
  if (whole.compare(0, printed.size(), printed) == 0) return true;
  return printed.size() >= 2 && printed.ends_with("\r\f") &&
         file.compare(0, printed.size() - 2, printed, 0, printed.size() - 2) == 0;
}

}  // namespace

// One input; false when a property does not hold.
bool one(const uint8_t* data, size_t size) {
  World& w = world();
  pc::Machine& m = w.box.machine();
  pc::CurrentMachine use(m);
  Input in{data, size};
  const uint8_t mode = in.byte();
  const bool printout = mode & 1;
  // Mostly short files, where the page end comes soon; long ones reach the viewer's last row.
  size_t length = in.byte();
  if (mode & 0x80) length = length * 64 + in.byte();
  std::string file;
  while (length-- > 0 && in.n) file += char(in.byte());
  std::string name = kNames[(mode >> 1) % (kNameCount + 1) % kNameCount];
  if ((mode >> 1) % (kNameCount + 1) == kNameCount) {  // a name from the input
    name.clear();
    for (size_t k = in.byte() % 12 + 1; k > 0 && in.n; --k)
      if (const char c = char(in.byte())) name += c;
  }
  fuzz_support::put_file(w.folder + "/SAMPLE.TXT", file.data(), file.size());
  fuzz_support::put_file(w.folder + "/INKDESK.HLP", file.data(), file.size());

  // The printer well again and the panel's polls over with, before the screen is looked at.
  bool restored = false;
  auto restore = [&restored](pc::Machine& mm) {
    std::string reply;
    if (!restored) mm.lpt().control(kRestore, &reply);
    restored = true;
  };
  w.user->start({}, restore);
  restore(m);
  for (int i = 0; i < 3; ++i) {
    m.clock().advance(2500);
    panel::check_printer();
  }
  m.keyboard().clear();
  fuzz_support::park_pointer(m);
  const std::vector<uint8_t> before = fuzz_support::planes();
  w.printer->printed.clear();
  restored = false;

  const std::vector<Event> list = events(in, printout);
  bool ok = true;
  if (!printout) {
    w.user->start(list, [](pc::Machine& mm) { mm.keyboard().push(fuzz_support::kEsc); });
    const int r = panel::view_txt(panel::txt_help);
    fuzz_support::park_pointer(m);
    const std::vector<uint8_t> after = fuzz_support::planes();
    ok = (r == 0 || r == 1) &&
         fuzz_support::same_pixels(before, after, kBoxX1, kBoxY1, kBoxX2, kBoxY2, false) &&
         fuzz_support::same_pixels(w.plain_box, after, kBoxX1, kBoxY1, kBoxX2, kBoxY2, true) &&
         w.printer->printed.empty();
  } else {
    w.user->start(list, restore);
    panel::print_txt(name.c_str());
    fuzz_support::park_pointer(m);
    const std::vector<uint8_t> after = fuzz_support::planes();
    const std::string& printed = w.printer->printed;
    const bool refused = device(name) || name.find_first_of("\\/:") != std::string::npos;
    const bool ours = name == "SAMPLE.TXT" || name == "sample.txt" || name == "inkdesk.hlp";
    ok = fuzz_support::same_pixels(before, after, kBoxX1, kBoxY1, kBoxX2, kBoxY2, false);
    if (refused) ok = ok && printed.empty();
    if (!refused && !printed.empty()) ok = ok && printed_from(printed, file);
    if (ours && w.user->escapes == 0) ok = ok && printed == file + "\r\f";
  }
  m.keyboard().clear();
  tk::meq_clrallevn();
  // Nothing of the input's stays allocated: the fuzzer would look for a leak after each input.
  w.user->start({}, nullptr);
  std::string().swap(w.printer->printed);
  return fuzz_support::close_program_handles() == 0 && ok;
}

// The panel's and the toolkit's state as a fresh process has it, and the machine gone: for a
// replay among other tests.
void end_run() {
  if (!world_slot()) return;
  {
    pc::CurrentMachine use(world_slot()->box.machine());
    panel::reset_panel();  // the status display with the poll
    tk::mou_reset_for_tests();
    tk::reset_display();
  }
  world_slot().reset();
}

}  // namespace fuzz_texts

#ifndef INK_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_texts::one(data, size)) __builtin_trap();
  return 0;
}
#endif
