// The commands that change the printer: settings and defaults through change_setting, the
// maintenance jobs through setting, each as the panel's menus and lists run them.
#include <vector>

#include "ctl/args.h"
#include "ctl/commands.h"
#include "ctl/link.h"
#include "ctl/names.h"
#include "panel/printer/change.h"
#include "panel/printer/commands.h"
#include "panel/printer/ink.h"
#include "panel/printer/outcomes.h"
#include "panel/printer/settings.h"
#include "panel/printer/state.h"

namespace ctl {

namespace {

constexpr int kPatterns = 5;

// Every setting's value as text, to see what a command moved.
std::vector<std::string> snapshot() {
  std::vector<std::string> v;
  for (const Setting& s : settings()) v.push_back(current_text(s));
  return v;
}

// The value index an argument names in a list, or the usage failure that says why not.
bool value_of(const std::string& what, const panel::ValueList* list, int count,
              const std::string& arg, int* index, Failure* f) {
  *index = find_value(list, count, arg);
  if (*index >= 0) return true;
  *f = usage(what + ": \"" + arg + "\" is " +
             (*index == kAmbiguous ? "the start of several values" : "no value") +
             "; the values are: " + value_names(list, count));
  return false;
}

int refused(const Invocation& inv) {
  return fail(inv, not_ready());
}

Failure no_cartridge() {
  return {kExitNotReady, "no-cartridge", on_port(trimmed(panel::MSG_Result_UnknownInk))};
}

bool value_taken(const Setting& s, int want) {
  return current(s).value == want;
}

// A change as the item lists make it, and the report with what else it moved. A target whose
// value the printer did not take to want fails.
int change(const Invocation& inv, Report r, int menu, int row, int value, const Setting* target,
           const std::vector<std::string>& before, int want) {
  switch (panel::change_setting(menu, row, value)) {
    case panel::Change::not_sent:
      return refused(inv);
    case panel::Change::not_read_back:
      return fail(inv,
                  {kExitFailed, "no-read-back",
                   on_port("the command was sent, but " + trimmed(panel::MSG_Result_UnknownSet))});
    case panel::Change::read_back:
    case panel::Change::remembered:
      break;
  }
  Report changed;
  bool any = false;
  std::span<const Setting> all = settings();
  for (size_t i = 0; i < all.size(); ++i) {
    const std::string now = current_text(all[i]);
    if (&all[i] == target || now == before[i]) continue;
    changed.text(all[i].name, all[i].name, now);
    any = true;
  }
  if (target) add_setting(r, "value", "Value", *target);
  r.text("message", "Result", trimmed(panel::MSG_Result_SetOK));
  r.object("changed", any ? "Also changed" : "", changed);
  if (target && !value_taken(*target, want))
    return fail(
        inv, {kExitFailed, "not-taken",
              on_port(std::string(target->name) +
                      ": the command was sent, but the printer reports " + current_text(*target))});
  return answer(inv, r);
}

int job_done(const Invocation& inv, const char* command, const char* message) {
  Report r = heading();
  r.text("command", "Command", command).text("message", "Result", trimmed(message));
  return answer(inv, r);
}

}  // namespace

int run_set(const Invocation& inv) {
  const Setting* s = find_setting(inv.args[0]);
  if (!s) {
    std::string names;
    for (const Setting& t : settings()) names += std::string(names.empty() ? "" : ", ") + t.name;
    return fail(inv, usage("no setting \"" + inv.args[0] + "\"; the settings are: " + names));
  }
  const std::string& arg = inv.args[1];
  int want = 0;
  Failure f;
  if (takes_number(*s)) {
    long lines = 0;
    if (!whole_number(arg, panel::kLinesMin, panel::kLinesMax, &lines))
      return fail(
          inv, usage(std::string(s->name) + " takes a number from " +
                     std::to_string(panel::kLinesMin) + " to " + std::to_string(panel::kLinesMax)));
    want = int(lines);
  } else if (!s->labels_follow_state) {
    // Checked before the printer is asked anything, so a slip of the keyboard costs nothing.
    const panel::SettingRow* row = panel::option_row(s->menu, s->row);
    if (!value_of(s->name, row->list, row->list->count, arg, &want, &f)) return fail(inv, f);
  }
  int exit = kExitOk;
  if (!start(inv, &exit)) return exit;
  const std::vector<std::string> before = snapshot();
  Report r = heading();
  r.text("setting", "Setting", s->name);
  if (takes_number(*s)) {
    if (want == panel::LINES) {
      r.number("value", "Value", want).text("message", "Result", "already so; nothing was sent");
      r.object("changed", "", Report());
      return answer(inv, r);
    }
  } else {
    const Current c = current(*s);
    if (!value_of(s->name + std::string(" (as the printer is set now)"), c.list, c.count, arg,
                  &want, &f))
      return fail(inv, f);
  }
  return change(inv, r, s->menu, s->row, want, s, before, want);
}

int run_defaults(const Invocation& inv) {
  const panel::SettingRow* row = panel::setting_named("defaults");
  int which = 0;
  Failure f;
  if (!value_of("defaults", row->list, row->list->count, inv.args[0], &which, &f))
    return fail(inv, f);
  int exit = kExitOk;
  if (!start(inv, &exit)) return exit;
  const std::vector<std::string> before = snapshot();
  Report r = heading();
  r.text("defaults", "Defaults", value_name(panel::value_label(row->list, which)));
  return change(inv, r, row->menu, row->row, which, nullptr, before, 0);
}

int run_clean(const Invocation& inv) {
  int exit = kExitOk;
  if (!start(inv, &exit)) return exit;
  if (panel::setting(panel::kClean) == -1) return refused(inv);
  return job_done(inv, "clean", panel::MSG_Result_SetOK);
}

int run_selftest(const Invocation& inv) {
  int exit = kExitOk;
  if (!start(inv, &exit)) return exit;
  const panel::SettingRow* row = panel::setting_named("selftest");
  if (panel::printCode(row->menu, row->row, 0) == -1) return refused(inv);
  return job_done(inv, "selftest", panel::MSG_Result_SetOK);
}

int run_align(const Invocation& inv) {
  const bool print = inv.args.empty() || inv.args[0] == "print";
  long number = 0;
  int pattern = 0;
  if (!print && whole_number(inv.args[0], 1, kPatterns, &number)) {
    pattern = int(number);
  } else if (!print) {
    const panel::SettingRow* row = panel::setting_named("align");
    Failure f;
    if (!value_of("align", row->list, row->list->count, inv.args[0], &pattern, &f))
      return fail(inv, usage("align takes print or a pattern from 1 to 5"));
    ++pattern;
  }
  int exit = kExitOk;
  if (!start(inv, &exit)) return exit;
  if (panel::INKCOLOR != 1 && panel::INKCOLOR != 2) return fail(inv, no_cartridge());
  const bool black = panel::INKCOLOR == 1;
  if (print) {
    if (panel::setting(black ? panel::kPatternsBlack : panel::kPatternsColour) == -1)
      return refused(inv);
    Report r = heading();
    r.text("command", "Command", "align")
        .text("message", "Result", trimmed(panel::MSG_Result_BidiSet))
        .text("next", "Then", "inkctl align 1-5");
    return answer(inv, r);
  }
  panel::BIDI_SET = int16_t(pattern - 1);
  if (panel::setting(black ? panel::kPatternBlack : panel::kPatternColour) == -1)
    return refused(inv);
  Report r = heading();
  r.text("command", "Command", "align")
      .number("pattern", "Pattern", pattern)
      .text("message", "Result", trimmed(panel::MSG_Result_BidiOK));
  return answer(inv, r);
}

int run_reset_ink(const Invocation& inv) {
  int exit = kExitOk;
  if (!start(inv, &exit)) return exit;
  if (panel::INKCOLOR != 1 && panel::INKCOLOR != 2) return fail(inv, no_cartridge());
  if (panel::setting(panel::INKCOLOR == 1 ? panel::kInkResetBlack : panel::kInkResetColour) == -1)
    return refused(inv);
  panel::check_inklevel();
  Report r = heading();
  r.text("command", "Command", "reset-ink")
      .text("message", "Result", trimmed(panel::MSG_Result_SetOK));
  panel::add_ink(r);
  return answer(inv, r);
}

}  // namespace ctl
