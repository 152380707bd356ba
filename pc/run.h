#pragma once
// Runs a program on a machine built from the machine settings, as DOS would start it: argv[0] as
// a DOS path, exit handlers, exit status.
#include <functional>
#include <string>

namespace pc {

class Settings;

using ProgramMain = int (*)(int argc, char** argv);

// A program with a screen, as its command line tells of it.
struct ProgramInfo {
  const char* summary = "a program on the emulated PC";  // one line for --help
  bool printer = false;     // it talks to the printer: --sim puts the simulated one on LPT1
  bool panel_disk = false;  // a first run makes the user's C: as the installer leaves it (the
                            // panel); otherwise a first run makes an empty C: (the installer)
};

// Answers the emulator's options (--help, --version, --config FILE, --sim, --verbose; the program
// itself sees only its argv[0]), loads the machine settings (pc/places.h: --config, INKPC_CONFIG,
// the user's, the system's, else the built-in per-user layout, whose C: a first run makes), builds
// the machine and its front-end, calls entry with argv[0] its DOS path, and returns the exit
// status (also for an exit() from deep inside).
int run_program(int argc, char** argv, ProgramMain entry, const ProgramInfo& info = {});

// --verbose: notes about the machine (a missing sound device) that otherwise stay unsaid.
bool verbose();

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
// inkctl): the machine has no front-end, and the tool reads its command line itself.
int run_tool(int argc, char** argv, ProgramMain entry, const ToolOptions& options = {});

}  // namespace pc
