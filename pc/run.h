#pragma once
// Runs a program on a machine built from the machine settings, as DOS would start it: argv[0] as
// a DOS path, exit handlers, exit status.
namespace pc {

using ProgramMain = int (*)(int argc, char** argv);

// Loads the settings (INKPC_CONFIG, else inkpc.ini beside the executable, else built-in
// defaults), builds the machine and its front-end, calls entry with argv[0] rewritten to the
// program's DOS path, and returns the exit status (also for an exit() from deep inside).
int run_program(int argc, char** argv, ProgramMain entry);

// The same for a tool with no screen of its own (the unpacker, started by a program or by hand):
// the machine has no front-end, and the trace is left to the program that started the tool.
int run_tool(int argc, char** argv, ProgramMain entry);

}  // namespace pc
