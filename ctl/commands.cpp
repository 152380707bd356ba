// The command table, the start every command makes on the printer, and the answers.
#include "ctl/commands.h"

#include <cstdio>

#include "ctl/deadline.h"
#include "ctl/link.h"
#include "ctl/names.h"
#include "ctl/output.h"
#include "panel/printer/outcomes.h"
#include "panel/printer/state.h"

namespace ctl {

namespace {

const Command kCommands[] = {
    {"status", "", "the printer's status (text and code), its cartridge, ink levels and device ID",
     0, 0, run_status},
    {"ink", "", "the cartridge and its ink levels", 0, 0, run_ink},
    {"settings", "", "the twelve settings as the printer reports them", 0, 0, run_settings},
    {"set", "SETTING VALUE",
     "change one setting (see Settings), then read the settings back from the printer", 2, 2,
     run_set},
    {"defaults", "factory|user", "the factory or the user default settings", 1, 1, run_defaults},
    {"clean", "", "clean the print cartridge", 0, 0, run_clean},
    {"selftest", "", "print a self-test page", 0, 0, run_selftest},
    {"align", "[print|PATTERN]",
     "print the five alignment patterns; then \"align N\" uses pattern N (1-5), the best one "
     "on that page",
     0, 1, run_align},
    {"reset-ink", "", "reset the ink counter after a new cartridge went in", 0, 0, run_reset_ink},
    {"watch", "",
     "a line (with --json an object) each time the status or the ink changes, polling every "
     "--interval seconds, until SIGINT or SIGTERM ends it with status 0, or --count reports "
     "were made",
     0, 0, run_watch},
    {"check", "",
     "a monitoring plugin: one line with the state, the status, the ink levels and their "
     "performance data, and the plugin's exit status (see Exit status of check)",
     0, 0, run_check},
};

// The keys a failure has in JSON, alone or at the end of a report.
void add_failure(Report& r, const Failure& f) {
  r.text("error", "", f.kind).text("message", "", f.message).number("exit_status", "", f.exit);
}

}  // namespace

std::span<const Command> commands() {
  return kCommands;
}

const Command* find_command(std::string_view name) {
  for (const Command& c : kCommands)
    if (name == c.name) return &c;
  return nullptr;
}

int run_command(const Invocation& inv) {
  const Command* c = find_command(inv.command);
  if (!c) return fail(inv, usage("no command \"" + inv.command + "\""));
  // A watch runs until it is stopped: it bounds its start and each poll itself.
  if (c->run == run_watch) return c->run(inv);
  Bound bound(inv.timeout);
  return c->run(inv);
}

bool start(const Invocation& inv, int* exit) {
  attach(inv.port);
  Failure f;
  if (!detect(false, &f)) {
    *exit = fail(inv, f);
    return false;
  }
  poll_now();
  return true;
}

void add_setting(Report& r, const char* key, const char* label, const Setting& s) {
  if (takes_number(s))
    r.number(key, label, current(s).value);
  else
    r.text(key, label, current_text(s));
}

Failure usage(const std::string& message) {
  return {kExitUsage, "usage", message + " (see inkctl --help)"};
}

Failure not_ready() {
  std::string why = trimmed(panel::MSG_Result_Notready);
  if (panel::STATUS != 0) why += " (" + status_text() + ")";
  return {kExitNotReady, "not-ready", on_port(why)};
}

int answer(const Invocation& inv, const Report& r, int exit) {
  if (cut_short()) return fail(inv, timeout_failure());
  put_out(inv.json ? r.json() + "\n" : r.text_lines());
  return exit;
}

int answer_failure(const Invocation& inv, Report r, const Failure& f) {
  if (cut_short()) return fail(inv, timeout_failure());
  std::fprintf(stderr, "inkctl: %s\n", f.message.c_str());
  add_failure(r, f);
  return answer(inv, r, f.exit);
}

int fail(const Invocation& inv, const Failure& given) {
  const Failure f = cut_short() ? timeout_failure() : given;
  std::fprintf(stderr, "inkctl: %s\n", f.message.c_str());
  if (inv.json) {
    Report r = attached() ? heading() : Report();
    add_failure(r, f);
    put_out(r.json() + "\n");
  }
  return f.exit;
}

}  // namespace ctl
