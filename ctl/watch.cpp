// watch: the panel's status poll on the machine clock, with a report each time the status or the
// ink changes. SIGINT and SIGTERM only raise a flag that the loop looks at between polls, so the
// poll under way ends its exchange and releases the channel before the command ends.
#include <signal.h>

#include <csignal>
#include <cstdio>
#include <ctime>

#include "ctl/commands.h"
#include "ctl/link.h"
#include "ctl/output.h"
#include "panel/printer/state.h"
#include "panel/printer/status.h"
#include "pc/services.h"

namespace ctl {

namespace {

volatile std::sig_atomic_t g_stop = 0;

void on_signal(int) {
  g_stop = 1;
}

// How often the loop looks at the flag and lets check_printer decide whether a poll is due.
constexpr unsigned kStepMs = 100;

// What a report shows; a new report when any of it changes.
struct Shown {
  int status, cartridge, known, black, colour;
  bool operator==(const Shown&) const = default;
};

Shown shown() {
  return {panel::STATUS, panel::CARTDETECT ? panel::INKCOLOR : -1, panel::INKDETECT,
          panel::INKLEVEL_M, panel::INKLEVEL_C};
}

Report watch_report() {
  const std::time_t now = pc::time();
  std::tm tm{};
  localtime_r(&now, &tm);
  char clock[16];
  std::strftime(clock, sizeof clock, "%H:%M:%S", &tm);
  Report r;
  r.number("time", "", now).text("", "Time", clock);
  add_status(r);
  add_ink(r);
  return r;
}

// The handlers for the length of a watch. A second signal finds the default action back and
// ends the program at once, for a poll that takes too long.
class SignalFlag {
 public:
  SignalFlag() {
    g_stop = 0;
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
  attach(inv.port);
  Failure f;
  if (!detect(true, &f)) return fail(inv, f);
  SignalFlag flag;
  if (!f.message.empty()) std::fprintf(stderr, "inkctl: %s Watching on.\n", f.message.c_str());
  poll_now();
  long reports = 0;
  bool first = true;
  Shown last{};
  while (!g_stop) {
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
    panel::check_printer();
  }
  return kExitOk;
}

}  // namespace ctl
