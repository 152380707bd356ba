// Cartridge and ink queries, and the selection of the status reports the printer sends unasked.
#include "panel/printer/ink.h"

#include "panel/printer/bidi.h"
#include "panel/printer/exchange.h"
#include "panel/printer/state.h"

namespace panel {

namespace {

const uint8_t kSelectRequest[] = {0xA5, 0x00, 0x06, 0x50, 0x03, 0x03, 0x01, 0x0F, 0x0F};
const uint8_t kCartridgeRequest[] = {0xA5, 0x00, 0x03, 0x50, 0x04, 0x0A};
const uint8_t kInkRequest[] = {0xA5, 0x00, 0x04, 0x50, 0x04, 0x0C, 0x00};

constexpr int kReplyTries = 10;
constexpr unsigned kCartridgePauseMs = 200;  // the printer needs a moment before this query

constexpr int kInkColour = 2, kInkBlack = 1;

}  // namespace

int decode_cartridge(const uint8_t* reply, int n) {
  if (!reply || n < 7 || reply[5] != 0x0A) return kHeadsNoReply;
  if (n == 11 && reply[6] == 1) return 2;
  if (n == 19 && reply[6] == 3) return 1;
  if (n == 23 && reply[6] == 4) return 0;
  return kHeadsNoReply;
}

bool decode_ink(const uint8_t* reply, int n, int16_t* black, int16_t* colour, ColourLevels* each) {
  if (!reply || n != 23 || reply[5] != 0x0C) return false;
  uint8_t low = reply[14];
  if (reply[18] < low) low = reply[18];
  if (reply[22] < low) low = reply[22];
  *black = reply[10];
  *colour = low;
  if (each) *each = {reply[14], reply[18], reply[22]};
  return true;
}

int select_dsa() {
  int r = bidi_exchange(kSelectRequest, sizeof kSelectRequest, kReplyTries);
  if (r == kExchangeBusy) return r;
  SELECT_DSA = r == kExchangeReply ? 1 : 0;
  return SELECT_DSA;
}

int check_heads() {
  int r =
      bidi_exchange(kCartridgeRequest, sizeof kCartridgeRequest, kReplyTries, kCartridgePauseMs);
  if (r == kExchangeBusy) return r;
  if (r != kExchangeReply) return kHeadsNoReply;
  int kind = decode_cartridge(buffer, nBytes);
  if (kind == kHeadsNoReply) return kind;
  if (kind == 2) INKCOLOR = kInkColour;
  if (kind == 1) INKCOLOR = kInkBlack;
  CARTDETECT = 1;
  return kind;
}

int check_inklevel() {
  int r = bidi_exchange(kInkRequest, sizeof kInkRequest, kReplyTries);
  if (r == kExchangeBusy) return r;
  int16_t black = 0, colour = 0;
  ColourLevels each;
  if (r == kExchangeReply && decode_ink(buffer, nBytes, &black, &colour, &each)) {
    INKLEVEL_M = black;
    INKLEVEL_C = colour;
    INKLEVEL_CMY = each;
    INKDETECT = 1;
  }
  return INKDETECT == 1 ? 1 : 0;
}

}  // namespace panel
