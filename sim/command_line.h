#pragma once
// tessasim's command line, read without acting on it: a question (--help, --version), the
// daemon's options or the words `tessasim ctl` sends, or what is wrong with the line.
#include <string>
#include <vector>

namespace sim {

struct CommandLine {
  enum class Mode { daemon, ctl, help, version, misused } mode = Mode::daemon;
  std::string socket;                    // --socket, else the default socket
  std::string output;                    // daemon: --output
  std::string state_file;                // daemon: --state, the file its settings are kept in
  std::vector<std::string> start_words;  // daemon: each --words, in order
  std::string words;                     // ctl: the words, joined by blanks
  std::string problem, argument;         // misused: what is wrong, and where
};

CommandLine read_command_line(int argc, char** argv);

}  // namespace sim
