// The help's words, and its plain-text layout.
#include "ctl/usage.h"

#include "ctl/commands.h"
#include "ctl/exit.h"
#include "ctl/names.h"
#include "ink_version.h"

namespace ctl {

namespace {

constexpr size_t kWidth = 79;
constexpr size_t kTermColumn = 26;

UsageSection command_section() {
  UsageSection s{"Commands", "", {}};
  for (const Command& c : commands())
    s.items.push_back({std::string(c.name) + (*c.args ? " " : "") + c.args, c.help});
  return s;
}

UsageSection option_section() {
  return {"Options",
          "Options may stand before or after the command; \"--\" ends them.",
          {
              {"-p, --port N",
               "the printer port: 1, 2 or 3, or its name LPT1, LPT2 or LPT3 in any letter case "
               "(default 1)"},
              {"-e, --endpoint ENDPOINT",
               "what stands behind that port, in place of the machine settings' choice: auto "
               "(the first USB printer of this model), sim (a simulated printer in this "
               "process), sim:SOCKET (a tessasim daemon), "
               "usblp:DEVICE (a USB printer such as /dev/usb/lp0), file:PATH (forward data "
               "into a file, which never answers) or none. Every report names it, and says "
               "when it is a simulated printer"},
              {"-s, --sim", "the simulated printer behind the port, as --endpoint sim"},
              {"-j, --json",
               "answer with one JSON object with stable keys (watch: one object a line), in "
               "UTF-8; a failure is an object too, with the keys error, message and "
               "exit_status"},
              {"-t, --timeout SECONDS",
               "the longest a command may take, from 1 to 3600 (default 20): a printer that "
               "has not answered by then ends it with status 5, naming the reply that never "
               "came; for watch, its start and each poll"},
              {"-i, --interval SECONDS", "watch: poll every SECONDS, from 1 to 3600 (default 2)"},
              {"-n, --count N", "watch: end after N reports"},
              {"-w, --warn LEVEL",
               "check: an ink level of LEVEL or below is a warning, 0 to 7 (default 2)"},
              {"-c, --crit LEVEL",
               "check: an ink level of LEVEL or below is critical, 0 to 7 and not above "
               "--warn (default 0, an empty pen)"},
              {"-h, --help", "show this text"},
              {"-V, --version", "show the version"},
          }};
}

UsageSection setting_section() {
  UsageSection s{"Settings",
                 "For set SETTING VALUE. The values are the labels of the panel's lists, in any "
                 "letter case; the first word or words of one label are enough (\"medium\" for "
                 "\"Medium savings\").",
                 {}};
  for (const Setting& t : settings()) {
    const Current c = current(t);
    std::string values = c.list ? value_names(c.list, c.count)
                                : "a number from " + std::to_string(panel::kLinesMin) + " to " +
                                      std::to_string(panel::kLinesMax);
    s.items.push_back({t.name, values + t.note});
  }
  return s;
}

UsageSection exit_section() {
  return {
      "Exit status",
      "A failure is said in one line on standard error: \"inkctl: LPT1: \" and the reason (the "
      "device or daemon too, when that says more), or for a bad command line \"inkctl: \", "
      "what is wrong and a pointer to --help.",
      {
          {std::to_string(kExitOk), "done; for status, the printer is ready"},
          {std::to_string(kExitFailed),
           "the printer did not answer as it should (no reply, settings not read back, a "
           "value it did not take), or the answer could not be written to standard output "
           "(\"inkctl: write error: ...\"; a failure with a status of its own keeps that)"},
          {std::to_string(kExitUsage), "a bad command line or value, or bad machine settings"},
          {std::to_string(kExitNoPrinter), "no printer: no such port, or nothing answers on it"},
          {std::to_string(kExitNotOurs),
           "not our printer: its device ID is not the Color Tessavolen 2740's"},
          {std::to_string(kExitNotReady),
           "printer not ready (not ready, offline, out of paper, a jam or another error, no "
           "cartridge for a cartridge job), or no answer within --timeout; status still "
           "reports what it knows of a printer that is not ready, and with --json the report "
           "has the failure's keys too"},
          {std::to_string(kExitBusy),
           "the printer is busy: another program is using it (a USB printer is tried a few "
           "times first)"},
      }};
}

UsageSection check_exit_section() {
  return {"Exit status of check",
          "check answers as a monitoring plugin does, with one line on standard output: "
          "INKDESK, the state, the status, every ink level, the port and its endpoint, and "
          "after \"|\" the levels as performance data (black=6;@2;@0;0;7: the level, then "
          "the warning and critical ranges, which alert at that level or below, for the pens of "
          "the cartridge that is in).",
          {
              {std::to_string(kCheckOk), "OK: the printer is ready, and its ink above --warn"},
              {std::to_string(kCheckWarning),
               "WARNING: a pen of the cartridge that is in is at --warn or below"},
              {std::to_string(kCheckCritical),
               "CRITICAL: a pen is at --crit or below, or the printer is not ready, cannot be "
               "reached, is not our printer, or did not answer within --timeout"},
              {std::to_string(kCheckUnknown),
               "UNKNOWN: the check could not be made: a bad command line or machine settings, "
               "a printer another program is using, ink levels the printer did not give, or "
               "the line could not be written"},
          }};
}

UsageSection environment_section() {
  return {"Environment",
          "",
          {{"INKPC_CONFIG",
            "the machine settings, as for the panel (default: $XDG_CONFIG_HOME/inkdesk/inkpc.ini, "
            "then the system's, over built-in settings with the USB printer of this model on "
            "LPT1; docs/settings.md): the ports' endpoints, "
            "[clock] mode, [trace] file and the simulated printer's [sim] state. inkctl always "
            "has the reverse channel; it needs no PORTLINK.SYS line."}}};
}

UsageSection example_section() {
  return {"Examples",
          "",
          {
              {"inkctl --endpoint usblp:/dev/usb/lp0 status",
               "the status, cartridge, ink level and device ID of a USB printer"},
              {"inkctl set paper a4 && inkctl settings --json",
               "A4 paper, then the twelve settings as one JSON object"},
              {"inkctl watch -j -i 10",
               "an object a line for each change of the printer's status or ink, polling "
               "every 10 seconds"},
              {"inkctl check -e usblp:/dev/usb/lp0 -w 1",
               "a monitoring plugin's line and status; WARNING at ink level 1"},
          }};
}

// Words of text in lines that start at column indent and end by kWidth.
std::string wrap(const std::string& text, size_t indent, size_t first_used) {
  std::string out, line;
  size_t used = first_used;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && used + line.size() + 1 + word.size() > kWidth) {
      out += line + "\n" + std::string(indent, ' ');
      line.clear();
      used = indent;
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return out + line + "\n";
}

}  // namespace

UsageDoc usage_doc() {
  UsageDoc d;
  d.name = "inkctl";
  d.version = INK_VERSION;
  d.summary = "the Color Tessavolen 2740's printer link from the command line";
  d.synopsis = "inkctl [OPTIONS] COMMAND [ARGUMENTS]";
  d.description =
      "Asks the printer for its status, ink and settings, changes its settings and starts its "
      "maintenance jobs, with the same detection, queries and commands as the control panel "
      "and through the same ports. Each exchange holds the port only for its own length, so "
      "inkctl does not keep the printer from the panel or a spooler.";
  d.sections = {command_section(),    option_section(),      setting_section(), exit_section(),
                check_exit_section(), environment_section(), example_section()};
  return d;
}

std::string help_text(const UsageDoc& doc) {
  std::string out = "Usage: " + doc.synopsis + "\n";
  out += wrap(doc.name + ": " + doc.summary + ". " + doc.description, 0, 0);
  for (const UsageSection& s : doc.sections) {
    out += "\n" + s.title + ":\n";
    if (!s.intro.empty()) out += wrap(s.intro, 0, 0);
    for (const UsageItem& i : s.items) {
      std::string head = "  " + i.term;
      if (head.size() + 2 > kTermColumn) {
        out += head + "\n" + std::string(kTermColumn, ' ');
      } else {
        out += head + std::string(kTermColumn - head.size(), ' ');
      }
      out += wrap(i.text, kTermColumn, kTermColumn);
    }
  }
  return out;
}

}  // namespace ctl
