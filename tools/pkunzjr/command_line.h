#pragma once
// pkunzjr's command line, read without acting on it: --help or --version anywhere, the options,
// the archive and the target folder, or what is wrong with the line.
#include <string>

#include "tools/pkunzjr/unzip.h"

namespace pkunzjr {

struct CommandLine {
  enum class Ask { none, help, version } ask = Ask::none;
  Options options;
  std::string archive, target;
  std::string error;  // "" when the line can be run
};

CommandLine read_command_line(int argc, char** argv);

// The target as the folder it names: "C:\QX2740\" and "c:\qx2740" both give C:\QX2740; a
// drive's root keeps its backslash.
std::string folder_path(std::string target);
// A folder with a device's name in its path ("C:\NUL\") can never be reached as a folder.
bool names_a_device(const std::string& folder);

}  // namespace pkunzjr
