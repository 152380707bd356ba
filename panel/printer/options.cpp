// The options query and the decoding of its reply. The reply speaks the printer's own codes; a
// field it reports in a form the panel has no entry for leaves the global as it was.
#include "panel/printer/options.h"

#include "panel/printer/bidi.h"
#include "panel/printer/state.h"
#include "panel/printer/wait.h"

namespace panel {

namespace {

const uint8_t kOptionsRequest[] = {0xA5, 0x00, 0x04, 0x50, 0xE0, 0xE7, 0xEE};
// The printer may take its time to collect its settings: about 15 s.
constexpr int kReplyTries = 1000;

const uint8_t kPaperCodes[13] = {0x02, 0x1A, 0x0C, 0x0D, 0x03, 0x01, 0x50,
                                 0x59, 0x51, 0xAF, 0x5A, 0x5B, 0x63};
const uint8_t kTofCodes[6] = {0x00, 0x20, 0x30, 0x40, 0x60, 0xC0};

struct FontCode {
  uint16_t typeface;
  uint8_t pitch;
};
const FontCode kFontCodes[8] = {{0x0003, 0x0A}, {0x0003, 0x10}, {0x0003, 0x14}, {0x0003, 0x05},
                                {0x0006, 0x06}, {0x0006, 0x0C}, {0x0006, 0x18}, {0x1005, 0x00}};

// The printer's own symbol-set codes for the list indexes 1-19; anything else is User Default.
const uint16_t kSymbolCodes[20] = {0xFFFF, 0x0004, 0x0009, 0x000B, 0x000E, 0x0013, 0x0015,
                                   0x0024, 0x0025, 0x0026, 0x0027, 0x0035, 0x0053, 0x0055,
                                   0x0073, 0x0093, 0x0115, 0x0155, 0x0175, 0x0195};

constexpr int kMaxLines = 999;

// Index of code in the table, or -1.
template <typename T, int N>
int find(const T (&table)[N], unsigned code) {
  for (int i = 0; i < N; ++i)
    if (table[i] == code) return i;
  return -1;
}

void set_if_found(int16_t* global, int index) {
  if (index >= 0) *global = int16_t(index);
}

// Ink saver codes 1-3 are the list indexes 0-2.
void ink_saver(int16_t* global, uint8_t code) {
  if (code >= 1 && code <= 3) *global = int16_t(code - 1);
}

}  // namespace

bool decode_options(const uint8_t* b, int n) {
  if (!b || n < kOptionsReplyLength) return false;
  if (b[4] != 0xE0 || b[5] != 0xE7 || b[6] != 0xEE) return false;
  if (b[7] == 0 || b[7] == 1) FACTORY_DEFAULTS = b[7];
  QUALITY = b[9] == 1 ? 1 : 0;
  DIRECTION = b[10] == 0 ? 0 : 1;
  set_if_found(&PAPER, find(kPaperCodes, b[11]));
  set_if_found(&TOF, find(kTofCodes, b[12]));
  TRANSPARENCY = b[13] == 0 ? 1 : 0;
  const uint16_t typeface = uint16_t(b[15] << 8 | b[16]);
  for (int i = 0; i < 8; ++i)
    if (kFontCodes[i].typeface == typeface && kFontCodes[i].pitch == b[14]) FONT = int16_t(i);
  ORIENTATION = b[17] == 0 ? 0 : 1;
  AUTOWRAP = b[18] == 0 ? 1 : 0;
  CRDEF = b[19] == 0 ? 0 : 1;
  const int symbol = find(kSymbolCodes, unsigned(b[20] << 8 | b[21]));
  CHARACTER = int16_t(symbol > 0 ? symbol : 0);
  const int lines = b[22] << 8 | b[23];
  if (lines <= kMaxLines) LINES = int16_t(lines);
  if (LINES < 1) LINES = 1;
  if (LINES > kMaxLines) LINES = kMaxLines;
  ink_saver(&INKSAVER_MONO, b[24]);
  ink_saver(&INKSAVER_COLOR, b[25]);
  return true;
}

int check_options() {
  OPT_KNOWN = 0;
  int r = bidi_exchange(kOptionsRequest, sizeof kOptionsRequest, kReplyTries);
  if (r == kExchangeBusy) return r;
  if (r == kExchangeReply && decode_options(buffer, nBytes)) OPT_KNOWN = 1;
  return OPT_KNOWN;
}

int read_options(int tries) {
  // A read-back the user waits for: a key or a click ends it as a failed try.
  InterruptibleWaits waits;
  step_begins();
  int r = 0;
  for (int i = 0; i < tries && r != 1 && !waits_broken(); ++i) r = check_options();
  return waits_broken() && r != 1 ? 0 : r;
}

}  // namespace panel
