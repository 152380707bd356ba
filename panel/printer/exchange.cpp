// A printer owes at most a few status packets; a driver that keeps saying "data waiting" while
// giving nothing must not hold the panel forever, so the drain is bounded.
#include "panel/printer/exchange.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "panel/printer/bidi.h"
#include "panel/printer/wait.h"
#include "pc/services.h"

namespace panel {

namespace {

constexpr int16_t kReadChunk = 100;
constexpr unsigned kReplyPauseMs = 15;
constexpr int kMaxDrainReads = 64;

const char* last_name = nullptr;
bool last_answered = true;

// Waits for a reply: up to `tries` times a 15 ms pause and a read, stopping at the first read
// with bytes. True when one came.
bool wait_reply(int tries) {
  nBytes = 0;
  reply_wait_begins();
  for (int i = 0; i < tries; ++i) {
    if (!reply_pause(kReplyPauseMs)) return false;
    nBytes = _BiDiRead(nHandle, buffer, kReadChunk, &nError);
    if (nBytes > 0) return true;
  }
  reply_missed();
  return false;
}

bool read_device_id(int tries) {
  nBytes = 0;
  for (int i = 0; i < tries && nBytes <= 0; ++i)
    nBytes = _BiDiReadDeviceID(nHandle, buffer, int16_t(sizeof buffer), &nError);
  return nBytes > 0;
}

// answered: whether the reply came (-1: the exchange waits for none, and a channel that is up
// is its answer).
int release(const Exchange& x, int result, int answered = -1) {
  last_answered = answered >= 0 ? answered == 1 : (nError & kBidiReady) == kBidiReady;
  _BiDiRelease(nHandle, &nError);
  pc::delay(x.pause_after_ms);
  return result;
}

}  // namespace

int bidi_exchange(const uint8_t* request, int length, int tries, unsigned pause_ms) {
  return exchange({.request = std::span(request, size_t(length < 0 ? 0 : length)),
                   .pause_before_ms = pause_ms,
                   .reply_reads = tries});
}

bool data_waiting() {
  return nError == kBidiData4 || nError == kBidiData2;
}

const char* request_name(std::span<const uint8_t> r) {
  auto is = [r](std::initializer_list<uint8_t> at3) {
    return r.size() >= 3 + at3.size() && r[0] == 0xA5 &&
           std::equal(at3.begin(), at3.end(), r.begin() + 3);
  };
  if (is({0x50, 0xE0, 0xE7, 0xEE})) return "options query";
  if (is({0x50, 0x04, 0x0A})) return "cartridge query";
  if (is({0x50, 0x04, 0x0C})) return "ink query";
  if (is({0x50, 0x03, 0x03})) return "status-report selection";
  if (is({0x40}) || (r.size() >= 3 && r[0] == 0x1B && r[1] == 0x5B && r[2] == 0x4B))
    return "command";
  return "request";
}

const char* unanswered_exchange() {
  return last_answered ? nullptr : last_name;
}

void reset_exchanges() {
  last_name = nullptr;
  last_answered = true;
}

void bidi_drain(int16_t chunk) {
  for (int i = 0; i < kMaxDrainReads && data_waiting(); ++i)
    nBytes = _BiDiRead(nHandle, buffer, chunk, &nError);
}

int exchange(const Exchange& x) {
  if (waits_broken()) return kExchangeNone;  // the user came first: nothing more is asked
  last_name = x.name ? x.name : x.device_id_reads ? "device ID" : request_name(x.request);
  const size_t length = x.request.size() > sizeof buffer ? sizeof buffer : x.request.size();
  nError = kBidiTimeouts;
  nHandle = _BiDiConnect(port, &nError);
  if (x.busy_ends && nError == kBidiBusy) return release(x, kExchangeBusy);
  nBytes = 0;
  if (x.drain) bidi_drain(x.drain_chunk);
  if (x.must_be_ready && nError != kBidiReady) return release(x, kExchangeRefused);
  bool reply = false;
  if (x.device_id_reads) {
    reply = read_device_id(x.device_id_reads);
  } else if (length > 0) {
    std::memcpy(buffer, x.request.data(), length);
    // Input that ended the pause before the request leaves the request unsent: no try was made.
    if (!x.pause_before_ms || link_pause(x.pause_before_ms)) {
      nBytes = _BiDiWrite(nHandle, buffer, int16_t(length), &nError);
      if (x.busy_ends && nError == kBidiBusy) return release(x, kExchangeBusy);
      if (nBytes != int(length))
        return release(x, x.must_be_ready ? kExchangeRefused : kExchangeNone);
      reply = x.reply_reads >= 0 ? wait_reply(x.reply_reads) : true;
    }
  }
  const int result = x.evaluate ? x.evaluate(reply) : reply ? kExchangeReply : kExchangeNone;
  return release(x, result, x.device_id_reads || x.reply_reads >= 0 ? int(reply) : -1);
}

}  // namespace panel
