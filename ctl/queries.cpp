// The queries: what the panel's detection and poll learnt, as a report.
#include "ctl/commands.h"
#include "ctl/link.h"
#include "ctl/names.h"
#include "panel/panel.h"
#include "panel/printer/detect.h"
#include "panel/printer/state.h"
#include "panel/printer/status.h"

namespace ctl {

namespace {

Report port_report() {
  Report r;
  r.number("port", "", panel::LPT);
  r.text("", "Port", "LPT" + std::to_string(panel::LPT));
  return r;
}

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

int run_status(const Invocation& inv) {
  int exit = kExitOk;
  if (!start(inv, &exit)) return exit;
  Report r = port_report();
  add_status(r);
  add_ink(r);
  r.text("device_id", "Device ID", panel::device_id_text());
  return answer(inv, r, status_exit());
}

int run_ink(const Invocation& inv) {
  int exit = kExitOk;
  if (!start(inv, &exit)) return exit;
  Report r = port_report();
  add_ink(r);
  return answer(inv, r);
}

int run_settings(const Invocation& inv) {
  int exit = kExitOk;
  if (!start(inv, &exit)) return exit;
  if (!panel::OPT_KNOWN)
    return fail(inv, {kExitFailed, "no-settings", trimmed(panel::MSG_Result_UnknownSet)});
  Report r;
  for (const Setting& s : settings()) add_setting(r, s.name, s.name, s);
  return answer(inv, r);
}

}  // namespace ctl
