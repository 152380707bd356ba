// Host keys to the words a US keyboard BIOS stores, as a table of cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pc/frontend/headless.h"
#include "pc/frontend/keynames.h"
#include "pc/keyboard.h"
#include "pc/keytable.h"
#include "pc/machine.h"
#include "pc/services.h"
#include "tests/pc/test_dos_fixture.h"

#ifdef INK_HAVE_SDL
#include "pc/frontend/sdl/sdl_keys.h"
#endif

namespace {

struct ScanCase {
  uint8_t scan;
  bool shift, ctrl, alt, caps;
  uint16_t word;
};

TEST(KeyTable, WordsOfAUsKeyboardBios) {
  const ScanCase cases[] = {
      {0x1E, false, false, false, false, 0x1E61},  // a
      {0x1E, true, false, false, false, 0x1E41},   // A
      {0x1E, false, false, false, true, 0x1E41},   // Caps Lock
      {0x1E, true, false, false, true, 0x1E61},    // Shift undoes Caps Lock
      {0x1E, false, true, false, false, 0x1E01},   // Ctrl-A
      {0x2D, false, false, true, false, 0x2D00},   // Alt-X
      {0x19, false, false, true, false, 0x1900},   // Alt-P
      {0x02, false, false, false, true, 0x0231},   // Caps Lock leaves digits alone
      {0x02, true, false, false, false, 0x0221},   // !
      {0x02, false, false, true, false, 0x7800},   // Alt-1
      {0x0F, false, false, false, false, 0x0F09},  // Tab
      {0x0F, true, false, false, false, 0x0F00},   // Shift-Tab
      {0x1C, false, false, false, false, 0x1C0D},  // Enter
      {0x1C, false, true, false, false, 0x1C0A},   // Ctrl-Enter
      {0x01, false, false, false, false, 0x011B},  // Esc
      {0x0E, false, false, false, false, 0x0E08},  // Backspace
      {0x39, true, false, false, false, 0x3920},   // Shift-Space
      {0x3B, false, false, false, false, 0x3B00},  // F1
      {0x3C, true, false, false, false, 0x5500},   // Shift-F2
      {0x44, false, false, true, false, 0x7100},   // Alt-F10
      {0x48, false, false, false, false, 0x4800},  // Up
      {0x4B, false, true, false, false, 0x7300},   // Ctrl-Left
      {0x4D, false, true, false, false, 0x7400},   // Ctrl-Right
      {0x49, false, false, false, false, 0x4900},  // PgUp
      {0x53, false, false, false, false, 0x5300},  // Del
      {0x48, false, false, true, false, 0x0000},   // Alt-Up: only the extended services
      {0x28, true, false, false, false, 0x2822},   // "
  };
  for (const ScanCase& c : cases)
    EXPECT_EQ(pc::key_word(c.scan, c.shift, c.ctrl, c.alt, c.caps), c.word)
        << std::hex << int(c.scan) << " shift " << c.shift << " ctrl " << c.ctrl << " alt "
        << c.alt;
  // F11 and F12 carry their scan code alone with any modifier; the shift flags tell them apart.
  for (bool shift : {false, true}) {
    EXPECT_EQ(pc::key_word(0x57, shift, false, false), 0x5700);
    EXPECT_EQ(pc::key_word(0x58, false, shift, false), 0x5800);
  }
  EXPECT_EQ(pc::key_by_scan(0x59), nullptr);
}

TEST(KeyNames, TheModifiersHeldForEachName) {
  struct Case {
    const char* name;
    uint16_t word;
    uint8_t held;
  } cases[] = {
      {"Shift-Space", 0x3920, pc::kLeftShift},
      {"Space", 0x3920, 0},
      {"R", 0x1352, pc::kLeftShift},
      {"r", 0x1372, 0},
      {"!", 0x0221, pc::kLeftShift},
      {"Shift-Tab", 0x0F00, pc::kLeftShift},
      {"Ctrl-T", 0x1414, pc::kCtrl},
      {"Ctrl-Left", 0x7300, pc::kCtrl},
      {"Alt-X", 0x2D00, pc::kAlt},
      {"F11", 0x5700, 0},
      {"F12", 0x5800, 0},
      {"Enter", 0x1C0D, 0},
      {"F13", 0, 0},
  };
  for (const Case& c : cases) {
    pc::KeyPress k = pc::key_by_name(c.name);
    EXPECT_EQ(k.word, c.word) << c.name;
    EXPECT_EQ(k.held, c.held) << c.name;
  }
  EXPECT_EQ(pc::key_for_char('Q').held, pc::kLeftShift);
}

// A key read from the buffer shows the modifiers it was typed with, even when the host has
// reported them released before the program got to the key.
TEST(KeyShiftState, EachKeyCarriesItsModifiers) {
  pc::Machine m(pc::Settings::parse("[clock]\nmode = virtual\n"));
  pc::CurrentMachine use(m);
  pc::Keyboard& kb = m.keyboard();
  kb.set_shift_flags(pc::kLeftShift | pc::kCapsLock);
  kb.push(0x3920);  // Shift-Space: the flags of the moment
  kb.set_shift_flags(pc::kCapsLock);
  kb.push(0x1352, pc::kRightShift);
  kb.push(0x5700, 0);
  const uint8_t seen[] = {pc::kLeftShift | pc::kCapsLock, pc::kRightShift | pc::kCapsLock,
                          pc::kCapsLock};
  for (uint8_t f : seen) {
    pc::Regs r;
    r.ax = 0x0000;
    pc::int16(r);
    r.ax = 0x0200;
    pc::int16(r);
    EXPECT_EQ(r.al(), f);
    EXPECT_EQ(m.memory()[0x417], f);
  }
}

// The automation script holds Shift for Shift-Space and capitals, and nothing for the rest.
TEST(KeyShiftState, ScriptKeysHoldTheirModifiers) {
  dostest::TempDir tmp;  // of its own: two runs at once must not read each other's script
  const std::string dir = tmp.path().string();
  std::ofstream(dir + "/keys.txt") << "key Shift-Space\nkey Space\ntype Ra\nkey F11\n";
  pc::Settings s = pc::Settings::parse("[display]\nfrontend = headless\n[input]\nscript = " + dir +
                                       "/keys.txt\n");
  pc::Machine m(s);
  pc::CurrentMachine use(m);
  std::string error;
  auto fe = pc::make_headless_frontend(m, s, &error);
  ASSERT_TRUE(fe) << error;
  m.set_frontend(std::move(fe));
  const uint16_t words[] = {0x3920, 0x3920, 0x1352, 0x1E61, 0x5700};
  const uint8_t held[] = {pc::kLeftShift, 0, pc::kLeftShift, 0, 0};
  for (int i = 0; i < 5; ++i) {
    pc::Regs r;
    r.ax = 0x0000;
    pc::int16(r);
    EXPECT_EQ(r.ax, words[i]) << i;
    r.ax = 0x0200;
    pc::int16(r);
    EXPECT_EQ(r.al() & 0x0F, held[i]) << i;
  }
}

#ifdef INK_HAVE_SDL
struct SdlCase {
  SDL_Scancode sc;
  uint16_t mod;
  uint16_t word;
};

TEST(SdlKeys, PhysicalKeysBecomeBiosWords) {
  const SdlCase cases[] = {
      {SDL_SCANCODE_X, KMOD_LALT, 0x2D00},
      {SDL_SCANCODE_P, KMOD_RALT, 0x1900},
      {SDL_SCANCODE_Q, KMOD_NONE, 0x1071},
      {SDL_SCANCODE_Q, KMOD_LSHIFT, 0x1051},
      {SDL_SCANCODE_E, KMOD_CAPS, 0x1245},
      {SDL_SCANCODE_TAB, KMOD_LSHIFT, 0x0F00},
      {SDL_SCANCODE_RETURN, KMOD_NONE, 0x1C0D},
      {SDL_SCANCODE_KP_ENTER, KMOD_NONE, 0x1C0D},
      {SDL_SCANCODE_F2, KMOD_NONE, 0x3C00},
      {SDL_SCANCODE_DOWN, KMOD_NONE, 0x5000},
      {SDL_SCANCODE_LEFT, KMOD_LCTRL, 0x7300},
      {SDL_SCANCODE_KP_8, KMOD_NUM, 0x4838},   // Num Lock: the digit
      {SDL_SCANCODE_KP_8, KMOD_NONE, 0x4800},  // without it: Up
      {SDL_SCANCODE_KP_8, uint16_t(KMOD_NUM | KMOD_LSHIFT), 0x4800},
      {SDL_SCANCODE_0, KMOD_NONE, 0x0B30},
      {SDL_SCANCODE_SPACE, KMOD_LSHIFT, 0x3920},
      {SDL_SCANCODE_F11, KMOD_NONE, 0x5700},
      {SDL_SCANCODE_F11, KMOD_LSHIFT, 0x5700},
      {SDL_SCANCODE_F12, KMOD_NONE, 0x5800},
      {SDL_SCANCODE_LGUI, KMOD_NONE, 0},
  };
  for (const SdlCase& c : cases)
    EXPECT_EQ(pc::bios_word_for(c.sc, c.mod), c.word) << SDL_GetScancodeName(c.sc) << " " << c.mod;
}

TEST(SdlKeys, ShiftFlagsFollowTheModifiers) {
  EXPECT_EQ(pc::bios_shift_flags(KMOD_LSHIFT), pc::kLeftShift);
  EXPECT_EQ(pc::bios_shift_flags(KMOD_RSHIFT | KMOD_LCTRL), pc::kRightShift | pc::kCtrl);
  EXPECT_EQ(pc::bios_shift_flags(KMOD_NUM | KMOD_CAPS), pc::kNumLock | pc::kCapsLock);
  EXPECT_EQ(pc::bios_shift_flags(KMOD_NONE), 0);
}

// The window keeps Alt-Enter for full screen: the BIOS has no word for it, so no program loses a
// key it could have read.
TEST(SdlKeys, AltEnterSwitchesFullScreenAndIsNoProgramKey) {
  const struct {
    SDL_Scancode sc;
    uint16_t mod;
    bool toggles;
  } cases[] = {
      {SDL_SCANCODE_RETURN, KMOD_LALT, true},
      {SDL_SCANCODE_RETURN, KMOD_RALT, true},
      {SDL_SCANCODE_KP_ENTER, KMOD_LALT, true},
      {SDL_SCANCODE_RETURN, uint16_t(KMOD_LALT | KMOD_LSHIFT), true},
      {SDL_SCANCODE_RETURN, KMOD_NONE, false},
      {SDL_SCANCODE_RETURN, uint16_t(KMOD_LALT | KMOD_LCTRL), false},
      {SDL_SCANCODE_X, KMOD_LALT, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pc::toggles_full_screen(c.sc, c.mod), c.toggles) << c.sc << " " << c.mod;
    if (c.toggles) {
      EXPECT_EQ(pc::bios_word_for(c.sc, c.mod), 0) << c.sc << " " << c.mod;
    }
  }
}
#endif

}  // namespace
