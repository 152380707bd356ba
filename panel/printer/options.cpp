// The options query and the decoding of its reply. The reply speaks the printer's own codes; a
// field it reports in a form the panel has no entry for leaves the global as it was, or gives the
// value the settings table names for any other code.
#include "panel/printer/options.h"

#include "panel/printer/bidi.h"
#include "panel/printer/exchange.h"
#include "panel/printer/settings.h"
#include "panel/printer/state.h"
#include "panel/printer/wait.h"

namespace panel {

namespace {

const uint8_t kOptionsRequest[] = {0xA5, 0x00, 0x04, 0x50, 0xE0, 0xE7, 0xEE};
// The printer may take its time to collect its settings: about 15 s.
constexpr int kReplyTries = 1000;

// The bytes of a reply field, high byte first.
int field_width(const SettingRow& r) {
  if (r.carrier == Carrier::font) return 3;
  if (r.carrier == Carrier::word) return 2;
  return 1;
}

uint32_t field(const uint8_t* b, const SettingRow& r) {
  uint32_t v = 0;
  for (int i = 0; i < field_width(r); ++i) v = v << 8 | b[r.reply_at + i];
  return v;
}

void decode(const uint8_t* b, const SettingRow& r) {
  const uint32_t code = field(b, r);
  if (r.is_count) {
    if (code <= uint32_t(kLinesHeldMax)) *r.variable = int16_t(code);
    if (*r.variable < kLinesHeldMin) *r.variable = kLinesHeldMin;
    if (*r.variable > kLinesHeldMax) *r.variable = kLinesHeldMax;
    return;
  }
  const int count = r.reply_count ? r.reply_count : r.command_count;
  const uint32_t* codes = r.reply_count ? r.reply_codes : r.codes;
  for (int i = 0; i < count; ++i)
    if (codes[i] == code) {
      *r.variable = int16_t(i);
      return;
    }
  if (r.reply_other != kKeep) *r.variable = r.reply_other;
}

}  // namespace

bool decode_options(const uint8_t* b, int n) {
  if (!b || n < kOptionsReplyLength) return false;
  if (b[4] != 0xE0 || b[5] != 0xE7 || b[6] != 0xEE) return false;
  for (const SettingRow& r : setting_rows())
    if (r.reply_at >= 0) decode(b, r);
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
