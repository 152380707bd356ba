#pragma once
// The printer link's pauses. Most belong to the printer and run their whole length. In a
// detection that repeats while the panel is in use (the status poll, a new port, a read-back
// after a change) the user comes first: the panel says what input ends such a wait, and the
// detection stops there. A printer that answers does so within a short moment of a request, so
// a reply wait gives it that moment first (keys typed ahead never cost a reply that was coming);
// a try that input cut short after the printer had its moment counts as failed, one cut short
// before as not made.

namespace panel {

// What tells that the user wants the panel back (a key or a click waiting); nullptr, the start
// value: nothing ends a wait.
void set_wait_breaker(bool (*input_waiting)());

// From construction to destruction the link's waits may be ended by input. Nests; the outermost
// one starts a fresh stretch.
class InterruptibleWaits {
 public:
  InterruptibleWaits();
  ~InterruptibleWaits();
  InterruptibleWaits(const InterruptibleWaits&) = delete;
  InterruptibleWaits& operator=(const InterruptibleWaits&) = delete;
};

// A detection step begins: none of its requests has gone unanswered yet.
void step_begins();
// A pause before a request or between tries, of ms. In interruptible waits input ends it at
// once: false (at once when input already ended a wait of the stretch).
bool link_pause(unsigned ms);
// A request went out; reply_pause waits for its reply.
void reply_wait_begins();
// A wait of ms for the reply. In interruptible waits input ends it once the request has waited
// 150 ms, or at once when a request of the step already went unanswered.
bool reply_pause(unsigned ms);
// The try came to no reply.
void reply_missed();

// Whether input has ended a wait since the outermost InterruptibleWaits began.
bool waits_broken();
// Whether it did so after a request of the step had gone unanswered: the step failed, rather
// than not being tried.
bool broken_after_no_reply();

// Back to the start: no breaker, no stretch (tests).
void reset_waits();

}  // namespace panel
