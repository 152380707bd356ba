// The queries: what the panel's detection and poll learnt, as a report.
#include "ctl/commands.h"
#include "ctl/link.h"
#include "ctl/names.h"
#include "panel/printer/outcomes.h"
#include "panel/printer/state.h"
#include "panel/printer/status.h"

namespace ctl {

namespace {

// What the status the poll shows means for a script: a query that failed in the poll and an
// unknown device ID after a restart say more than "not ready".
int status_exit() {
  switch (panel::STATUS) {
    case 0:
      return kExitOk;
    case panel::kStatusComm:
      return kExitFailed;
    case panel::kStatusUnknownId:
      return kExitNotOurs;
    default:
      return kExitNotReady;
  }
}

}  // namespace

// A printer that is there but not ready is still reported, with the failure: as after Ignore in
// the panel, the poll shows what can be known of it.
int run_status(const Invocation& inv) {
  attach(inv.port);
  Failure f;
  const bool detected = detect(false, &f);
  if (!detected && (f.exit != kExitNotReady || f.kind == "timeout")) return fail(inv, f);
  poll_now();
  Report r = status_report();
  const int exit = status_exit();
  if (exit == kExitOk) return answer(inv, r);
  if (detected && exit == kExitNotReady) f = not_ready();
  return f.exit == kExitOk ? answer(inv, r, exit) : answer_failure(inv, std::move(r), f);
}

int run_ink(const Invocation& inv) {
  int exit = kExitOk;
  if (!start(inv, &exit)) return exit;
  Report r = heading();
  panel::add_ink(r);
  return answer(inv, r);
}

int run_settings(const Invocation& inv) {
  int exit = kExitOk;
  if (!start(inv, &exit)) return exit;
  if (!panel::OPT_KNOWN)
    return fail(inv, {kExitFailed, "no-settings", on_port(trimmed(panel::MSG_Result_UnknownSet))});
  Report r = heading();
  for (const Setting& s : settings()) add_setting(r, s.name, s.name, s);
  return answer(inv, r);
}

}  // namespace ctl
