// A printer owes at most a few status packets; a driver that keeps saying "data waiting" while
// giving nothing must not hold the panel forever, so the drain is bounded.
#include "panel/printer/exchange.h"

#include <cstring>

#include "panel/printer/bidi.h"
#include "panel/printer/wait.h"
#include "pc/services.h"

namespace panel {

namespace {

constexpr int16_t kReadChunk = 100;
constexpr unsigned kReplyPauseMs = 15;
constexpr int kMaxDrainReads = 64;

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

int release(const Exchange& x, int result) {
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

void bidi_drain(int16_t chunk) {
  for (int i = 0; i < kMaxDrainReads && data_waiting(); ++i)
    nBytes = _BiDiRead(nHandle, buffer, chunk, &nError);
}

int exchange(const Exchange& x) {
  if (waits_broken()) return kExchangeNone;  // the user came first: nothing more is asked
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
  return release(x, result);
}

}  // namespace panel
