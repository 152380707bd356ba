#pragma once
// inkctl's commands: what the command line asked for, the table of commands with their help, and
// what the commands share (starting on the printer, the answers).
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ctl/exit.h"
#include "panel/printer/report.h"

namespace ctl {

using panel::Report;

// What --help or --version on the line asks for, answered before anything else.
enum class Question { none, help, version };

struct Invocation {
  std::string command;
  std::vector<std::string> args;
  int port = 1;          // LPT1-3
  std::string endpoint;  // what to put behind the port; "" keeps the machine settings' choice
  bool json = false;
  Question question = Question::none;
  long timeout = 20;  // seconds a command may take (watch: its start, and each poll)
  long count = 0;     // watch: end after this many reports; 0 until a signal
  long interval = 2;  // watch: seconds between two polls, as the panel polls
  long warn = 2;      // check: an ink level this low is a warning
  long crit = 0;      // check: an ink level this low is critical (0: empty)
};

struct Command {
  const char* name;
  const char* args;  // as the help shows them
  const char* help;
  int min_args, max_args;
  int (*run)(const Invocation&);
};

std::span<const Command> commands();
const Command* find_command(std::string_view name);

// Runs the command on the current machine, bounded by its --timeout; the exit status.
int run_command(const Invocation& inv);

// The commands themselves.
int run_status(const Invocation& inv);
int run_ink(const Invocation& inv);
int run_settings(const Invocation& inv);
int run_set(const Invocation& inv);
int run_defaults(const Invocation& inv);
int run_clean(const Invocation& inv);
int run_selftest(const Invocation& inv);
int run_align(const Invocation& inv);
int run_reset_ink(const Invocation& inv);
int run_watch(const Invocation& inv);
int run_check(const Invocation& inv);
// check's answer to a failure that kept it from starting (a bad command line or machine
// settings): the UNKNOWN line; its exit status.
int check_failure(const Invocation& inv, const Failure& f);

// ---- Shared by the commands --------------------------------------------------------------------

// Attaches the port, runs the detection and one poll; false (the failure said, *exit set) when
// the printer cannot serve the command.
bool start(const Invocation& inv, int* exit);

// A setting's value now: a number for lines per page, the value's label for the others.
struct Setting;
void add_setting(Report& r, const char* key, const char* label, const Setting& s);

// A usage failure: the message with a pointer to --help.
Failure usage(const std::string& message);
// The printer refused a command: "LPT1: Printer is not ready !" with what the status says.
Failure not_ready();

// Prints the report (text lines, or one JSON line) and returns exit; a failed write is said at
// the end (close_output). A command whose waits the --timeout cut short fails as timed out
// instead, whatever it made of the calls it cut short (here, in answer_failure and in fail).
int answer(const Invocation& inv, const Report& r, int exit = kExitOk);
// A report that ends in a failure: the report, with --json also the failure's error, message
// and exit_status keys, and the failure said on standard error; returns its exit status.
int answer_failure(const Invocation& inv, Report r, const Failure& f);
// Says the failure on standard error (and, with --json, as an object on standard output, with
// the port and its endpoint once they are known); returns its exit status.
int fail(const Invocation& inv, const Failure& f);

}  // namespace ctl
