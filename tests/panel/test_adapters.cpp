// The whole panel on each display adapter it runs on: every screen opened, the mouse pressed on
// the window's far corner, and nothing drawn beyond the lines the adapter shows (the layout is
// made for 480 lines; EGA shows 350 and Hercules 400, whose display memory is four interleaved
// banks with a gap after each and a second page).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "panel/panel.h"
#include "panel/printer/reset.h"
#include "panel/printer/state.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/runtime.h"
#include "pc/services.h"
#include "tests/panel/test_screens_fixture.h"
#include "tests/panel/test_spine_fixture.h"
#include "tests/support/golden.h"

namespace {

using spine_test::letter;
using namespace spine_test;

constexpr uint16_t kPgDn = 0x5100, kTabKey = 0x0F09;

// A display memory byte that nothing may write: beyond the shown lines of each plane, or in
// Hercules' bank gaps and second page.
bool off_screen(const std::string& adapter, size_t at) {
  if (adapter == "hercules") return at >= 0x8000 || at % 0x2000 >= 100 * 80;
  return at >= size_t(adapter == "ega" ? 350 : 480) * 80;
}

TEST(PanelAdapters, EveryScreenStaysInsideTheLinesTheAdapterShows) {
  for (const std::string adapter : {"vga", "ega", "hercules"}) {
    panel::reset_spine_for_tests();
    panel::reset_link_for_tests();
    golden::Screen screen("[video]\nadapter = " + adapter + "\n");
    const std::string folder = screen.dir() + "/QX2740";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::string(INK_SOURCE_DIR) + "/assets/orvlogo.bmp",
                               folder + "/ORVLOGO.BMP");
    std::filesystem::copy_file(std::string(INK_SOURCE_DIR) + "/assets/panel/inkdesk.hlp",
                               folder + "/INKDESK.HLP");
    stage_driver(screen);
    pc::Machine& m = screen.machine();
    auto user = std::make_unique<screens_test::User>();
    screens_test::User* u = user.get();
    m.set_frontend(std::move(user));
    auto key = [&](uint16_t w) { u->steps.push_back([&m, w] { m.keyboard().push(w); }); };
    auto click = [&](int x, int y) {
      u->steps.push_back([&m, x, y] {
        m.mouse().host_motion(x, y);
        m.mouse().host_button(0, true);
        m.mouse().host_button(0, false);
      });
    };
    const uint16_t tour[] = {
        kF1,         kPgDn,       kPgDn, kF2,         kEsc,                        // viewers
        letter('p'), letter('p'), kDown, kDown,       kDown, kDown, kDown, kDown,  // paper list
        kDown,       kDown,       kDown, kDown,       kDown, kDown, kDown, kEsc,
        letter('l'), kTabKey,     kEsc,  kEsc,                      // port dialog
        letter('s'), letter('i'), kEsc,  letter('s'), kEsc,  kEsc,  // field, list
        letter('c'), letter('s'), kEsc,  kEsc,                      // confirmation
        kAltP,       letter('p'), kEsc,  kEsc,                      // sample name
    };
    for (uint16_t w : tour) key(w);
    click(639, 479);
    click(0, 0);
    // A look at display memory while the program still draws (its end clears it).
    size_t written = 0;
    u->steps.push_back([&written, &adapter] {
      const bool mono = adapter == "hercules";
      for (int k = 0; k < (mono ? 1 : 4); ++k) {
        const uint8_t* mem = mono ? pc::vram_mono() : pc::vram_plane(k);
        for (size_t at = 0; at < pc::kPlaneBytes; ++at)
          if (off_screen(adapter, at) && mem[at] != 0) ++written;
      }
    });
    key(kAltX);
    char argv0[] = "C:\\QX2740\\INKDESK.EXE";
    char* argv[] = {argv0, nullptr};
    int status = -1;
    try {
      panel::main(1, argv);
    } catch (const pc::ProgramExit& e) {
      status = e.status;
    }
    EXPECT_EQ(status, 0) << adapter;
    EXPECT_TRUE(u->steps.empty()) << adapter << ": " << u->steps.size() << " steps left";
    EXPECT_EQ(written, 0u) << adapter << ": bytes written off the screen";
    panel::reset_spine_for_tests();
    panel::reset_link_for_tests();
  }
}

}  // namespace
