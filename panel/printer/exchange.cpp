// The exchange pattern every printer query follows: connect, drain, request, reply, release. The
// channel is never held open between calls.
#include <cstring>

#include "panel/printer/bidi.h"
#include "panel/printer/wait.h"
#include "pc/services.h"

namespace panel {

namespace {

constexpr int16_t kReadChunk = 100;
constexpr unsigned kPauseMs = 15;
// A printer owes at most a few status packets; a driver that keeps saying "data waiting" while
// giving nothing must not hold the panel forever.
constexpr int kMaxDrainReads = 64;

bool data_waiting() {
  return nError == kBidiData4 || nError == kBidiData2;
}

int release_busy() {
  _BiDiRelease(nHandle, &nError);
  pc::delay(kPauseMs);
  return kExchangeBusy;
}

}  // namespace

void bidi_drain() {
  for (int i = 0; i < kMaxDrainReads && data_waiting(); ++i)
    nBytes = _BiDiRead(nHandle, buffer, kReadChunk, &nError);
}

bool bidi_wait_reply(int tries) {
  nBytes = 0;
  reply_wait_begins();
  for (int i = 0; i < tries; ++i) {
    if (!reply_pause(kPauseMs)) return false;
    nBytes = _BiDiRead(nHandle, buffer, kReadChunk, &nError);
    if (nBytes > 0) return true;
  }
  reply_missed();
  return false;
}

int bidi_exchange(const uint8_t* request, int length, int tries, unsigned pause_ms) {
  if (length < 0) length = 0;
  if (length > int(sizeof buffer)) length = int(sizeof buffer);
  if (waits_broken()) return kExchangeNone;  // the user came first: nothing more is asked
  nError = kBidiTimeouts;
  nHandle = _BiDiConnect(port, &nError);
  if (nError == kBidiBusy) return release_busy();
  bidi_drain();
  std::memcpy(buffer, request, size_t(length));
  bool reply = false;
  // Input that ended the pause before the request leaves the request unsent: the try failed.
  if (!pause_ms || link_pause(pause_ms)) {
    nBytes = _BiDiWrite(nHandle, buffer, int16_t(length), &nError);
    if (nError == kBidiBusy) return release_busy();
    reply = nBytes == length && bidi_wait_reply(tries);
  }
  _BiDiRelease(nHandle, &nError);
  pc::delay(kPauseMs);
  return reply ? kExchangeReply : kExchangeNone;
}

}  // namespace panel
