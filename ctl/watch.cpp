// watch: the panel's status poll on the machine clock, every --interval seconds, with a report
// each time the status or the ink changes. SIGINT and SIGTERM raise a flag that the loop looks at
// between polls and that ends the link's waits, so the poll under way ends its exchange and
// releases the channel before the command ends. --timeout bounds the start and each poll: a poll
// it cuts short shows what the panel's poll makes of a printer that does not answer.
#include <signal.h>

#include <cstdio>
#include <ctime>

#include "ctl/commands.h"
#include "ctl/deadline.h"
#include "ctl/link.h"
#include "ctl/output.h"
#include "panel/printer/state.h"
#include "panel/printer/status.h"
#include "pc/services.h"

namespace ctl {

namespace {

void on_signal(int) {
  note_stop_signal();
}

// How often the loop looks at the flag and whether a poll is due.
constexpr unsigned kStepMs = 100;

// What a report shows; a new report when any of it changes.
struct Shown {
  int status, cartridge, known, black, colour, cyan, magenta, yellow;
  bool operator==(const Shown&) const = default;
};

Shown shown() {
  return {panel::STATUS,
          panel::CARTDETECT ? panel::INKCOLOR : -1,
          panel::INKDETECT,
          panel::INKLEVEL_M,
          panel::INKLEVEL_C,
          panel::INKLEVEL_CMY.cyan,
          panel::INKLEVEL_CMY.magenta,
          panel::INKLEVEL_CMY.yellow};
}

Report watch_report() {
  const std::time_t now = pc::time();
  std::tm tm{};
  localtime_r(&now, &tm);
  char clock[16];
  std::strftime(clock, sizeof clock, "%H:%M:%S", &tm);
  Report r;
  r.number("time", "", now).text("", "Time", clock);
  add_heading(r);
  panel::add_status(r);
  panel::add_ink(r);
  return r;
}

// The handlers for the length of a watch. A second signal finds the default action back and
// ends the program at once, for a poll that takes too long.
class SignalFlag {
 public:
  SignalFlag() {
    clear_stop_signal();
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sa.sa_flags = SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &old_int_);
    sigaction(SIGTERM, &sa, &old_term_);
  }
  ~SignalFlag() {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGTERM, &old_term_, nullptr);
  }
  SignalFlag(const SignalFlag&) = delete;
  SignalFlag& operator=(const SignalFlag&) = delete;

 private:
  struct sigaction old_int_ {};
  struct sigaction old_term_ {};
};

}  // namespace

int run_watch(const Invocation& inv) {
  SignalFlag flag;
  attach(inv.port);
  Failure f;
  bool watchable = false;
  {
    Bound bound(inv.timeout);
    watchable = detect(true, &f);
  }
  if (stop_signalled()) return kExitOk;
  if (!watchable) return fail(inv, f);
  if (!f.message.empty())
    std::fprintf(stderr, "inkctl: %s%s Watching on.\n", f.message.c_str(),
                 f.message.back() == '.' ? "" : ".");
  long reports = 0;
  bool first = true;
  Shown last{};
  for (bool due = true; !stop_signalled(); due = pc::time() - panel::start_time >= inv.interval) {
    if (due) {
      Bound bound(inv.timeout);
      poll_now();
    }
    if (stop_signalled()) break;
    const Shown now = shown();
    if (first || !(now == last)) {
      const Report r = watch_report();
      // Nobody hears the reports any more: the watch ends as failed.
      if (!put_out((inv.json ? r.json() : r.line()) + "\n")) return kExitFailed;
      first = false;
      last = now;
      if (inv.count > 0 && ++reports >= inv.count) break;
    }
    pc::delay(kStepMs);
  }
  return kExitOk;
}

}  // namespace ctl
