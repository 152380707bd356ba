#include "pc/usage.h"

#include "ink_version.h"
#include "pc/places.h"

namespace pc {

util::HelpDoc program_help(const std::string& program, const ProgramInfo& info) {
  util::HelpDoc d;
  d.name = program;
  d.version = INK_VERSION;
  d.summary = info.summary;
  d.synopsis = {program + " [--config FILE]" + (info.printer ? " [--sim]" : "") +
                    " [--web [ADDR:]PORT] [--verbose]",
                program + " --help | --version"};
  d.description = info.description;
  d.term_column = 17;
  util::HelpSection options{"Options", "", {}};
  options.items.push_back({"--config FILE", "the emulated PC's machine settings (see below)"});
  if (info.printer)
    options.items.push_back({"--sim", "the simulated printer on LPT1, not the USB printer"});
  options.items.push_back({"--web [ADDR:]PORT",
                           "the screen in browsers, not a window (on 127.0.0.1 unless ADDR); the "
                           "address to open, with its access token, is printed on stderr"});
  options.items.push_back(
      {"-v, --verbose", "notes about the machine, such as a missing sound device"});
  options.items.push_back({"-h, --help", "show this text"});
  options.items.push_back({"--version", "show the version"});
  const Installed& in = installed();
  const util::HelpSection settings{
      "Machine settings",
      "The emulated PC's settings come from the first of: --config FILE, the file INKPC_CONFIG "
      "names (each a whole machine), $XDG_CONFIG_HOME/inkdesk/inkpc.ini, " +
          in.system_settings +
          " (each over the built-in settings, key by key), else the built-in settings: your "
          "emulated C: in $XDG_DATA_HOME/inkdesk/C (made on the first run), the distribution "
          "disk as A:, the USB printer of this model on LPT1, the simulated printer's state and "
          "printouts in $XDG_STATE_HOME/inkdesk. Every key: " +
          in.doc_dir + "/docs/settings.md.",
      {}};
  d.sections = {options, settings};
  return d;
}

}  // namespace pc
