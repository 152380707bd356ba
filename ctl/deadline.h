#pragma once
// The bound on a command's time (--timeout). While a Bound lives, the link's waits end once its
// deadline on the machine clock has passed, or a stop signal came; the command then ends as timed
// out, naming the reply that never came. The panel's own waits are left as they are: only inkctl
// sets this breaker.
#include "ctl/exit.h"
#include "panel/printer/wait.h"

namespace ctl {

class Bound {
 public:
  explicit Bound(long seconds);
  ~Bound();
  Bound(const Bound&) = delete;
  Bound& operator=(const Bound&) = delete;

 private:
  panel::InterruptibleWaits waits_;
};

// Whether the deadline or a stop signal has cut the link's waits short in the current Bound. A
// detection cut short may end with code 0 ("not tried"), a query with "no reply": neither means
// what it says then.
bool cut_short();
// The failure of a command the deadline cut short: exit 5, "LPT1: no answer to the options query
// within 20 s".
Failure timeout_failure();

// A stop signal came (safe in a signal handler); it ends the waits of a Bound at once.
void note_stop_signal();
bool stop_signalled();
void clear_stop_signal();

}  // namespace ctl
