// --help and --version anywhere are questions, but after ctl everything is words for the
// printer: there only a lone --help or --version is one.
#include "sim/command_line.h"

#include <cstring>

#include "sim/unix_socket.h"

namespace sim {

namespace {

bool is(const char* arg, const char* name) {
  return std::strcmp(arg, name) == 0;
}

}  // namespace

CommandLine read_command_line(int argc, char** argv) {
  CommandLine line;
  line.socket = default_socket_path();
  const bool ctl = argc >= 2 && is(argv[1], "ctl");
  // Questions are looked for before any option is parsed, so --help wins even after an unknown
  // option or in the place of an option's value.
  if (!ctl || argc == 3)
    for (int i = 1; i < argc; ++i) {
      if (is(argv[i], "--help") || is(argv[i], "-h")) {
        line.mode = CommandLine::Mode::help;
        return line;
      }
      if (is(argv[i], "--version")) {
        line.mode = CommandLine::Mode::version;
        return line;
      }
    }
  if (ctl) {
    line.mode = CommandLine::Mode::ctl;
    for (int i = 2; i < argc; ++i) {
      // --socket counts only ahead of the first word; later, or with nothing after it, it is
      // itself a word for the printer.
      if (is(argv[i], "--socket") && i + 1 < argc && line.words.empty()) {
        line.socket = argv[++i];
      } else {
        if (!line.words.empty()) line.words += ' ';
        line.words += argv[i];
      }
    }
    // "ctl --socket PATH" ends up here, as both arguments were used up and no word is left.
    if (line.words.empty()) {
      line.mode = CommandLine::Mode::misused;
      line.problem = "ctl needs words";
      line.argument = "none given";
    }
    return line;
  }
  for (int i = 1; i < argc; ++i) {
    // An option in last place has no value, so it falls through to the final branch, which tells
    // it from an unknown one. A repeated --socket, --output or --state replaces the earlier value,
    // while --words adds up.
    const bool has_value = i + 1 < argc;
    if (is(argv[i], "--socket") && has_value) {
      line.socket = argv[++i];
    } else if (is(argv[i], "--output") && has_value) {
      line.output = argv[++i];
    } else if (is(argv[i], "--state") && has_value) {
      line.state_file = argv[++i];
    } else if (is(argv[i], "--words") && has_value) {
      line.start_words.push_back(argv[++i]);
    } else {
      line.mode = CommandLine::Mode::misused;
      line.problem = is(argv[i], "--socket") || is(argv[i], "--output") || is(argv[i], "--state") ||
                             is(argv[i], "--words")
                         ? "option without its value"
                         : "unknown option";
      line.argument = argv[i];
      return line;
    }
  }
  return line;
}

}  // namespace sim
