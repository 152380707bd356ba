// The whole panel on each display adapter the toolkit starts on: on VGA every screen opened, the
// mouse pressed on the window's far corners, and nothing drawn beyond the 480 lines the layout is
// made for; on EGA (350 lines) and Hercules (400) the panel ends at start-up, before the user
// can do anything.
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

constexpr size_t kLayoutBytes = 480 * 80;  // of each plane

TEST(PanelAdapters, EveryScreenStaysInsideTheLayoutsLinesOrThePanelDoesNotStart) {
  for (const std::string adapter : {"vga", "ega", "hercules"}) {
    const bool runs = adapter == "vga";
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
    u->steps.push_back([&written] {
      for (int k = 0; k < 4; ++k)
        for (size_t at = kLayoutBytes; at < pc::kPlaneBytes; ++at)
          written += pc::vram_plane(k)[at] != 0;
    });
    key(kAltX);
    const size_t steps = u->steps.size();
    char argv0[] = "C:\\QX2740\\INKDESK.EXE";
    char* argv[] = {argv0, nullptr};
    int status = -1;
    try {
      panel::main(1, argv);
    } catch (const pc::ProgramExit& e) {
      status = e.status;
    }
    EXPECT_EQ(status, runs ? 0 : 1) << adapter;
    EXPECT_EQ(u->steps.size(), runs ? 0 : steps) << adapter << ": steps left";
    EXPECT_EQ(written, 0u) << adapter << ": bytes written below the layout";
    panel::reset_spine_for_tests();
    panel::reset_link_for_tests();
  }
}

}  // namespace
