// Options may stand anywhere; the first two other words are the archive and the target.
#include "tools/pkunzjr/command_line.h"

#include <cstring>
#include <string_view>

#include "pc/dos/names.h"

namespace pkunzjr {

CommandLine read_command_line(int argc, char** argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      line.ask = CommandLine::Ask::help;
      return line;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      line.ask = CommandLine::Ask::version;
      return line;
    }
  }
  bool archive = false, target = false;  // given (an empty word counts: it names no archive)
  for (int i = 1; i < argc && line.error.empty(); ++i) {
    if (std::strcmp(argv[i], "-o") == 0 || std::strcmp(argv[i], "-O") == 0) {
      line.options.overwrite = true;
    } else if (std::strcmp(argv[i], "-k") == 0 || std::strcmp(argv[i], "-K") == 0) {
      line.options.keep_going = true;
    } else if (argv[i][0] == '-') {
      line.error = std::string("unknown option ") + argv[i] + " (see pkunzjr --help)";
    } else if (!archive) {
      line.archive = argv[i];
      archive = true;
    } else if (!target) {
      line.target = argv[i];
      target = true;
    } else {
      line.error = "too many arguments (see pkunzjr --help)";
    }
  }
  if (line.error.empty() && !target)
    line.error = "an archive and a target folder are needed (see pkunzjr --help)";
  return line;
}

std::string folder_path(std::string p) {
  while (p.size() > 3 && (p.back() == '\\' || p.back() == '/')) p.pop_back();
  for (char& c : p)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return p;
}

bool names_a_device(const std::string& folder) {
  for (size_t start = 0; start <= folder.size();) {
    size_t cut = folder.find_first_of("\\/:", start);
    if (cut == std::string::npos) cut = folder.size();
    if (pc::dos_device_name(std::string_view(folder).substr(start, cut - start))) return true;
    start = cut + 1;
  }
  return false;
}

}  // namespace pkunzjr
