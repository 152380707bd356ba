// check: inkctl as a monitoring plugin. One line on standard output, "INKDESK STATE - text |
// performance data", and the plugin statuses: a printer that is not ready or cannot be reached
// is CRITICAL (the monitored thing is down, as a plugin says of a host that does not answer),
// a level at --warn or below is WARNING, at --crit or below CRITICAL; UNKNOWN is for what keeps
// the check itself from being made: a bad command line or machine settings, a printer another
// program holds, ink levels the printer did not give.
#include <algorithm>
#include <string>
#include <vector>

#include "ctl/commands.h"
#include "ctl/deadline.h"
#include "ctl/link.h"
#include "ctl/output.h"
#include "panel/printer/state.h"

namespace ctl {

namespace {

const char* const kStates[] = {"OK", "WARNING", "CRITICAL", "UNKNOWN"};
constexpr int kFullLevel = 7;

struct Pen {
  const char* name;
  int level;
  bool counted;  // a pen of the cartridge that is in: its level decides the state
};

std::vector<Pen> pens() {
  const bool black = panel::INKCOLOR == 1, colour = panel::INKCOLOR == 2;
  return {{"black", panel::INKLEVEL_M, black},
          {"cyan", panel::INKLEVEL_CMY.cyan, colour},
          {"magenta", panel::INKLEVEL_CMY.magenta, colour},
          {"yellow", panel::INKLEVEL_CMY.yellow, colour}};
}

// The port and its endpoint, as the line names them.
std::string where() {
  return "LPT" + std::to_string(panel::LPT) + " " + endpoint_text();
}

// The line, and with --json the report with it; the state is the exit status.
int say(const Invocation& inv, int state, const std::string& text, const std::string& perf,
        Report r) {
  const std::string line =
      std::string("INKDESK ") + kStates[state] + " - " + text + (perf.empty() ? "" : " | " + perf);
  if (inv.json) {
    r.text("check", "", kStates[state]).text("check_output", "", line);
    put_out(r.json() + "\n");
  } else {
    put_out(line + "\n");
  }
  return state;
}

// A failure of the command, said as a plugin says it: "LPT1 usblp:/dev/usb/lp0: no printer
// answers.".
int say_failure(const Invocation& inv, int state, const Failure& f) {
  const std::string prefix = on_port("");
  std::string text = f.message;
  if (attached() && text.rfind(prefix, 0) == 0) text = where() + ": " + text.substr(prefix.size());
  Report r = attached() ? heading() : Report();
  r.text("error", "", f.kind).text("message", "", f.message).number("exit_status", "", state);
  return say(inv, state, text, "", std::move(r));
}

}  // namespace

int check_failure(const Invocation& inv, const Failure& f) {
  return say_failure(inv, kCheckUnknown, f);
}

int run_check(const Invocation& inv) {
  attach(inv.port);
  Failure f;
  const bool detected = detect(false, &f);
  if (!detected && (f.exit != kExitNotReady || f.kind == "timeout"))
    return say_failure(inv, f.exit == kExitBusy ? kCheckUnknown : kCheckCritical, f);
  poll_now();
  if (cut_short()) return say_failure(inv, kCheckCritical, timeout_failure());

  Report r = heading();
  panel::add_status(r);
  panel::add_ink(r);
  const bool ink_known = panel::INKDETECT && (panel::INKCOLOR == 1 || panel::INKCOLOR == 2);
  std::string levels = "ink unknown", perf;
  if (ink_known) {
    levels = "ink";
    for (const Pen& p : pens()) {
      levels += std::string(" ") + p.name + " " + std::to_string(p.level);
      // Plugin ranges: "@N" alerts at N or below (from 0), so the graphs draw the thresholds.
      const std::string thresholds =
          p.counted ? "@" + std::to_string(inv.warn) + ";@" + std::to_string(inv.crit) : ";";
      perf += std::string(perf.empty() ? "" : " ") + p.name + "=" + std::to_string(p.level) + ";" +
              thresholds + ";0;" + std::to_string(kFullLevel);
    }
  }
  const std::string tail = ", " + where();
  if (panel::STATUS != 0)
    return say(inv, kCheckCritical, status_text() + ", " + levels + tail, perf, r);
  if (!ink_known) return say(inv, kCheckUnknown, status_text() + ", " + levels + tail, perf, r);

  int state = kCheckOk;
  std::string critical, low;
  for (const Pen& p : pens()) {
    if (!p.counted || p.level > inv.warn) continue;
    std::string& list = p.level <= inv.crit ? critical : low;
    list += std::string(list.empty() ? "" : ", ") + p.name;
    state = std::max(state, p.level <= inv.crit ? kCheckCritical : kCheckWarning);
  }
  std::string which;
  if (!critical.empty()) which = "critical: " + critical;
  if (!low.empty()) which += (which.empty() ? "" : "; ") + std::string("low: ") + low;
  if (!which.empty()) levels += " (" + which + ")";
  return say(inv, state, status_text() + ", " + levels + tail, perf, r);
}

}  // namespace ctl
