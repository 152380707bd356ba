// Fuzz target: the decoders of what the printer sends back (status packets, the options reply,
// the cartridge and ink replies). The first input byte picks the decoder, the rest is the reply,
// copied to a buffer of exactly its size so that a read past the reply is caught. Every result
// must be one the callers know, and the settings globals must stay inside their lists.
#include <cstdint>
#include <cstring>
#include <memory>

#include "panel/printer/ink.h"
#include "panel/printer/options.h"
#include "panel/printer/state.h"
#include "panel/printer/status.h"

namespace fuzz_replies {

inline bool in(int v, int lo, int hi) {
  return v >= lo && v <= hi;
}

bool settings_in_their_lists() {
  using namespace panel;
  return in(QUALITY, 0, 1) && in(DIRECTION, 0, 1) && in(PAPER, 0, 12) && in(TOF, 0, 5) &&
         in(TRANSPARENCY, 0, 1) && in(FONT, 0, 7) && in(ORIENTATION, 0, 1) && in(AUTOWRAP, 0, 1) &&
         in(CRDEF, 0, 1) && in(LINES, 1, 999) && in(CHARACTER, 0, 19) && in(INKSAVER_MONO, 0, 2) &&
         in(INKSAVER_COLOR, 0, 2) && in(FACTORY_DEFAULTS, 0, 1);
}

// One input; false when a property does not hold.
bool one(const uint8_t* data, size_t size) {
  if (size == 0) return true;
  const int which = data[0] % 4;
  const int n = int(size - 1 > 4096 ? 4096 : size - 1);
  std::unique_ptr<uint8_t[]> reply(new uint8_t[size_t(n)]);
  if (n) std::memcpy(reply.get(), data + 1, size_t(n));
  switch (which) {
    case 0: {
      panel::PacketEffect effect = panel::PacketEffect::none;
      const int code = panel::decode_status(reply.get(), n, &effect);
      if (!in(code, 0, 13) && code != 99) return false;
      if (effect != panel::PacketEffect::none && code != 0) return false;
      return true;
    }
    case 1:
      panel::reset_printer_state();
      panel::decode_options(reply.get(), n);
      return settings_in_their_lists();
    case 2:
      return in(panel::decode_cartridge(reply.get(), n), 0, 3);
    default: {
      int16_t black = -1, colour = -1;
      if (!panel::decode_ink(reply.get(), n, &black, &colour)) return black == -1 && colour == -1;
      return in(black, 0, 255) && in(colour, 0, 255);
    }
  }
}

}  // namespace fuzz_replies

#ifndef INK_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_replies::one(data, size)) __builtin_trap();
  return 0;
}
#endif
