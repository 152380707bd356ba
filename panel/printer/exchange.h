#pragma once
// One exchange with the printer on the channel: connect, drain what the printer sent unasked,
// write a request, wait for the reply, release, pause. Every query, setting command, status read
// and device-ID read is one, and they differ only in what is said here; the channel is never
// held open between two.
#include <cstdint>
#include <span>

namespace panel {

// Results of an exchange (an evaluate function gives its own instead).
constexpr int kExchangeNone = 0;  // short write, or no reply
constexpr int kExchangeReply = 1;
constexpr int kExchangeBusy = 99;     // the channel was busy at connect or after the write
constexpr int kExchangeRefused = -1;  // the channel was not ready after the drain: nothing sent

struct Exchange {
  std::span<const uint8_t> request = {};  // written after the drain; empty: nothing is written
  unsigned pause_before_ms = 0;           // between the drain and the request; input may end it
  int reply_reads = -1;                   // reads of up to 100 bytes for a reply, 15 ms apart; -1:
                                          // none is waited for, and a whole write is the outcome
  int device_id_reads = 0;                // reads of the device ID instead, until one gives bytes
  bool busy_ends = true;                  // busy at connect (or after the write): 99
  bool drain = true;                      // read away what waits before anything else
  int16_t drain_chunk = 100;              // the most bytes a drain read takes
  bool must_be_ready = false;             // not idle after the drain: kExchangeRefused
  unsigned pause_after_ms = 15;           // after the release
  // What the exchange came to, decided while the channel is still open: the reply (or what
  // the drain left) is in buffer[0..nBytes-1] and the status word in nError; reply says whether
  // a reply came. nullptr: kExchangeReply or kExchangeNone.
  int (*evaluate)(bool reply) = nullptr;
  const char* name = nullptr;  // what a message calls it; nullptr: named from its request
};

// Runs it on the channel device `port`; nothing at all once input ended a wait of the stretch
// (wait.h), as the user came first.
int exchange(const Exchange& x);

// The standard exchange of a query: its request (after pause_ms, when given) and a reply within
// `tries` reads. kExchangeReply leaves the reply in buffer[0..nBytes-1].
int bidi_exchange(const uint8_t* request, int length, int tries, unsigned pause_ms = 0);

// Whether the status word nError says the printer has data waiting on the reverse channel.
bool data_waiting();
// What a request is, from its bytes: "options query", "cartridge query", "ink query",
// "status-report selection", "command"; "request" for bytes the link never sends.
const char* request_name(std::span<const uint8_t> request);
// The name of the latest exchange when the printer left it unanswered (no reply came, or the
// channel did not come up); nullptr when it was answered, or none was made since the reset. A
// caller whose waits were cut short learns from it which reply never came.
const char* unanswered_exchange();
void reset_exchanges();

// Reads pending data away (up to chunk bytes a read into buffer, count in nBytes) while nError
// says data is waiting, and at most a bounded number of times.
void bidi_drain(int16_t chunk = 100);

}  // namespace panel
