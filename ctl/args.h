#pragma once
// inkctl's command line: short and long options anywhere (getopt_long), the command and its
// arguments.
#include <span>
#include <string>
#include <string_view>

#include "ctl/commands.h"
#include "ctl/exit.h"

namespace ctl {

// Each option: its letter, its long name, what its value must be ("" for none) and the values
// a shell completes for it.
struct Option {
  char letter;
  const char* name;
  const char* takes;   // the usage failure for a bad or missing value
  const char* offers;  // blank-separated; "" for none (a free value, or no value)
};
std::span<const Option> options();

// Parses the line into *inv; false and a usage *failure when inkctl cannot run it. --json, the
// command and inv->question (what --help or --version anywhere on the line asks for, answered
// before anything else) are taken even then, so the failure can be said as JSON, or as check
// says it, and a question is answered on a line that is wrong otherwise.
bool parse_args(int argc, char** argv, Invocation* inv, Failure* failure);

// Whether t is all a decimal number from lo to hi (into *out).
bool whole_number(std::string_view t, long lo, long hi, long* out);

// An endpoint as inkctl puts it into the machine settings: a relative path made absolute
// against the working folder (the settings would take it from their own folder).
std::string endpoint_setting(const std::string& endpoint);

}  // namespace ctl
