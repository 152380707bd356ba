#pragma once
// Runs a program on a machine built from the machine settings, as DOS would start it: argv[0] as
// a DOS path, exit handlers, exit status.
#include <functional>
#include <string>

namespace pc {

class Settings;

using ProgramMain = int (*)(int argc, char** argv);

// Loads the settings (INKPC_CONFIG, else inkpc.ini beside the executable, else built-in
// defaults), builds the machine and its front-end, calls entry with argv[0] rewritten to the
// program's DOS path, and returns the exit status (also for an exit() from deep inside).
int run_program(int argc, char** argv, ProgramMain entry);

// How a tool with no screen of its own is run.
struct ToolOptions {
  // A tool started by a program leaves the trace to it; one run by hand for itself (inkctl)
  // writes the trace the settings name.
  bool trace = false;
  // A tool that tells itself when its port's printer cannot be reached (inkctl: "no printer")
  // runs on when an endpoint could not be made; the port is then missing.
  bool unreachable_ports = false;
  // Changes the loaded settings before the machine is built (choices made on the tool's command
  // line); false and *error end the run with status 2.
  std::function<bool(Settings&, std::string* error)> adjust;
};

// The same for a tool with no screen of its own (the unpacker, started by a program or by hand;
// inkctl): the machine has no front-end.
int run_tool(int argc, char** argv, ProgramMain entry, const ToolOptions& options = {});

}  // namespace pc
