// The command table, the start every command makes on the printer, and the answers.
#include "ctl/commands.h"

#include <cstdio>

#include "ctl/link.h"
#include "ctl/names.h"
#include "ctl/output.h"
#include "panel/panel.h"
#include "panel/printer/state.h"

namespace ctl {

namespace {

const Command kCommands[] = {
    {"status", "", "the printer's status (text and code), its cartridge, ink level and device ID",
     0, 0, run_status},
    {"ink", "", "the cartridge and its ink level", 0, 0, run_ink},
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
     "a line (with --json an object) each time the status or the ink changes, polling every 2 "
     "seconds, until SIGINT or SIGTERM ends it with status 0, or --count reports were made",
     0, 0, run_watch},
};

const char* cartridge_name() {
  switch (panel::INKCOLOR) {
    case 1:
      return "black";
    case 2:
      return "colour";
    default:
      return panel::CARTDETECT ? "none" : nullptr;
  }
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
  return c ? c->run(inv) : fail(inv, usage("no command \"" + inv.command + "\""));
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

void add_status(Report& r) {
  r.number("status", "", panel::STATUS);
  r.text("status_text", "", status_text());
  r.text("", "Status", status_text() + " (" + std::to_string(panel::STATUS) + ")");
  r.boolean("ready", panel::STATUS == 0);
}

void add_ink(Report& r) {
  if (const char* c = cartridge_name())
    r.text("cartridge", "Cartridge", c);
  else
    r.null("cartridge", "Cartridge");
  const int level = panel::INKCOLOR == 1 ? panel::INKLEVEL_M : panel::INKLEVEL_C;
  if (panel::INKDETECT && (panel::INKCOLOR == 1 || panel::INKCOLOR == 2)) {
    r.number("ink_level", "", level);
    r.text("", "Ink level", std::to_string(level) + "/7");
  } else {
    r.null("ink_level", "Ink level");
  }
  if (panel::INKDETECT) {
    r.number("ink_black", "", panel::INKLEVEL_M);
    r.number("ink_colour", "", panel::INKLEVEL_C);
  } else {
    r.null("ink_black", "");
    r.null("ink_colour", "");
  }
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
  return {kExitNotReady, "not-ready", why};
}

int answer(const Invocation& inv, const Report& r, int exit) {
  put_out(inv.json ? r.json() + "\n" : r.text_lines());
  return exit;
}

namespace {

// The keys a failure has in JSON, alone or at the end of a report.
void add_failure(Report& r, const Failure& f) {
  r.text("error", "", f.kind).text("message", "", f.message).number("exit_status", "", f.exit);
}

}  // namespace

int answer_failure(const Invocation& inv, Report r, const Failure& f) {
  std::fprintf(stderr, "inkctl: %s\n", f.message.c_str());
  add_failure(r, f);
  return answer(inv, r, f.exit);
}

int fail(const Invocation& inv, const Failure& f) {
  std::fprintf(stderr, "inkctl: %s\n", f.message.c_str());
  if (inv.json) {
    Report r;
    add_failure(r, f);
    put_out(r.json() + "\n");
  }
  return f.exit;
}

}  // namespace ctl
