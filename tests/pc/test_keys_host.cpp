// Host keys to the words a US keyboard BIOS stores, as a table of cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pc/frontend/headless.h"
#include "pc/frontend/keymap.h"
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

// The browser's key names for the same keys: KeyboardEvent.code, with the BIOS shift flags that
// the page sends beside it.
TEST(BrowserKeys, KeyNamesBecomeBiosWords) {
  const struct {
    const char* code;
    uint8_t flags;
    uint16_t word;
  } cases[] = {
      {"KeyX", pc::kAlt, 0x2D00},  // Alt-X
      {"KeyQ", 0, 0x1071},
      {"KeyQ", pc::kRightShift, 0x1051},
      {"KeyE", pc::kCapsLock, 0x1245},
      {"Tab", pc::kLeftShift, 0x0F00},
      {"Enter", 0, 0x1C0D},
      {"NumpadEnter", 0, 0x1C0D},
      {"F1", 0, 0x3B00},
      {"F2", 0, 0x3C00},
      {"F11", 0, 0x5700},  // the Hangul switch
      {"F11", pc::kLeftShift, 0x5700},
      {"Space", pc::kLeftShift, 0x3920},  // Shift-Space, the other one
      {"ArrowDown", 0, 0x5000},
      {"ArrowLeft", pc::kCtrl, 0x7300},
      {"Numpad8", pc::kNumLock, 0x4838},  // the pad: digits with Num Lock
      {"Numpad8", 0, 0x4800},             // cursor keys without
      {"Numpad8", pc::kNumLock | pc::kLeftShift, 0x4800},
      {"NumpadDecimal", pc::kNumLock, 0x532E},
      {"NumpadDecimal", 0, 0x5300},
      {"Digit0", 0, 0x0B30},
      {"Quote", pc::kLeftShift, 0x2822},
      {"MetaLeft", 0, 0},
      {"ShiftLeft", pc::kLeftShift, 0},
      {"keyx", pc::kAlt, 0},  // names are matched exactly
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    const pc::PhysicalKey* k = pc::physical_key_by_code(c.code);
    EXPECT_EQ(k ? pc::bios_word_of(*k, c.flags) : 0, c.word) << c.code << " " << int(c.flags);
  }
}

#ifdef INK_HAVE_SDL
// The window and the page find their keys in one table, the window by SDL's scancodes: the
// table's USB usages are those numbers.
TEST(SdlKeys, TheWindowAndThePageShareTheKeyTable) {
  const struct {
    SDL_Scancode sc;
    const char* code;
  } cases[] = {
      {SDL_SCANCODE_A, "KeyA"},
      {SDL_SCANCODE_Z, "KeyZ"},
      {SDL_SCANCODE_1, "Digit1"},
      {SDL_SCANCODE_0, "Digit0"},
      {SDL_SCANCODE_RETURN, "Enter"},
      {SDL_SCANCODE_ESCAPE, "Escape"},
      {SDL_SCANCODE_BACKSPACE, "Backspace"},
      {SDL_SCANCODE_TAB, "Tab"},
      {SDL_SCANCODE_SPACE, "Space"},
      {SDL_SCANCODE_MINUS, "Minus"},
      {SDL_SCANCODE_EQUALS, "Equal"},
      {SDL_SCANCODE_LEFTBRACKET, "BracketLeft"},
      {SDL_SCANCODE_RIGHTBRACKET, "BracketRight"},
      {SDL_SCANCODE_BACKSLASH, "Backslash"},
      {SDL_SCANCODE_SEMICOLON, "Semicolon"},
      {SDL_SCANCODE_APOSTROPHE, "Quote"},
      {SDL_SCANCODE_GRAVE, "Backquote"},
      {SDL_SCANCODE_COMMA, "Comma"},
      {SDL_SCANCODE_PERIOD, "Period"},
      {SDL_SCANCODE_SLASH, "Slash"},
      {SDL_SCANCODE_F1, "F1"},
      {SDL_SCANCODE_F10, "F10"},
      {SDL_SCANCODE_F11, "F11"},
      {SDL_SCANCODE_F12, "F12"},
      {SDL_SCANCODE_INSERT, "Insert"},
      {SDL_SCANCODE_HOME, "Home"},
      {SDL_SCANCODE_PAGEUP, "PageUp"},
      {SDL_SCANCODE_DELETE, "Delete"},
      {SDL_SCANCODE_END, "End"},
      {SDL_SCANCODE_PAGEDOWN, "PageDown"},
      {SDL_SCANCODE_RIGHT, "ArrowRight"},
      {SDL_SCANCODE_LEFT, "ArrowLeft"},
      {SDL_SCANCODE_DOWN, "ArrowDown"},
      {SDL_SCANCODE_UP, "ArrowUp"},
      {SDL_SCANCODE_KP_ENTER, "NumpadEnter"},
      {SDL_SCANCODE_KP_1, "Numpad1"},
      {SDL_SCANCODE_KP_9, "Numpad9"},
      {SDL_SCANCODE_KP_0, "Numpad0"},
      {SDL_SCANCODE_KP_PERIOD, "NumpadDecimal"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pc::physical_key_by_usb(uint16_t(c.sc)), pc::physical_key_by_code(c.code)) << c.code;
  EXPECT_EQ(pc::physical_key_by_usb(uint16_t(SDL_SCANCODE_LGUI)), nullptr);
}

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
