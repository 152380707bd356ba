// The help's words, and its plain-text layout.
#include "ctl/usage.h"

#include "ctl/commands.h"
#include "ctl/exit.h"
#include "ctl/names.h"
#include "tools/version.h"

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
          "Options may stand before or after the command.",
          {
              {"--port N",
               "the printer port: 1, 2 or 3, or its name LPT1, LPT2 or LPT3 in any letter case "
               "(default 1)"},
              {"--endpoint ENDPOINT",
               "what stands behind that port, in place of the machine settings' choice: sim (a "
               "simulated printer in this process), sim:SOCKET (a tessasim daemon), "
               "usblp:DEVICE (a USB printer such as /dev/usb/lp0), file:PATH (forward data "
               "into a file, which never answers) or none"},
              {"--json",
               "answer with one JSON object with stable keys (watch: one object a line); a "
               "failure is an object too, with the keys error, message and exit_status"},
              {"--count N", "watch: end after N reports"},
              {"-h, --help", "show this text"},
              {"--version", "show the version"},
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
      "",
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
           "cartridge for a cartridge job); status still reports what it knows, and with "
           "--json the report has the failure's keys too"},
          {std::to_string(kExitBusy),
           "the printer is busy: another program is using it (a USB printer is tried a few "
           "times first)"},
      }};
}

UsageSection environment_section() {
  return {"Environment",
          "",
          {{"INKPC_CONFIG",
            "the machine settings, as for the panel (default: inkpc.ini beside inkctl, else "
            "built-in settings with the simulated printer on LPT1): the ports' endpoints, "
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
              {"inkctl watch --json --endpoint sim:/tmp/tessasim/sock",
               "an object a line for each change of a tessasim daemon's printer"},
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
  d.sections = {command_section(), option_section(),      setting_section(),
                exit_section(),    environment_section(), example_section()};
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
