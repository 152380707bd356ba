// Host keys to the words a US keyboard BIOS stores, as a table of cases.
#include <gtest/gtest.h>

#include "pc/keytable.h"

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
  EXPECT_EQ(pc::key_by_scan(0x57), nullptr);  // F11 is never reported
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
      {SDL_SCANCODE_F11, KMOD_NONE, 0},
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
#endif

}  // namespace
