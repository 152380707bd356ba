// ink-docs: writes a program's man page (roff, section 1) from the help document its --help
// prints, or inkctl's bash completion from its tables, into the file named last.
//   ink-docs man PROGRAM OUTPUT       inkdesk, inkinst, inkctl, tessasim or pkunzjr
//   ink-docs completion OUTPUT
#include <cstdio>
#include <string>
#include <string_view>

#include "ctl/usage.h"
#include "installer/entry/program_info.h"
#include "panel/entry/program_info.h"
#include "pc/usage.h"
#include "sim/usage.h"
#include "tools/manpage/completion.h"
#include "tools/manpage/roff.h"
#include "tools/pkunzjr/usage.h"

namespace {

bool help_doc(std::string_view program, util::HelpDoc* doc) {
  if (program == "inkdesk") {
    *doc = pc::program_help("inkdesk", panel::kProgramInfo);
  } else if (program == "inkinst") {
    *doc = pc::program_help("inkinst", inst::kProgramInfo);
  } else if (program == "inkctl") {
    *doc = ctl::usage_doc();
  } else if (program == "tessasim") {
    *doc = sim::daemon_help("$XDG_RUNTIME_DIR/tessasim/sock, else /tmp/tessasim-UID/sock");
  } else if (program == "pkunzjr") {
    *doc = pkunzjr::help_doc();
  } else {
    return false;
  }
  return true;
}

int write_file(const char* path, const std::string& text) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) {
    std::fprintf(stderr, "ink-docs: cannot create %s\n", path);
    return 1;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0 || !written) {
    std::fprintf(stderr, "ink-docs: cannot write %s\n", path);
    std::remove(path);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view what = argc > 1 ? argv[1] : "";
  util::HelpDoc doc;
  if (what == "man" && argc == 4 && help_doc(argv[2], &doc))
    return write_file(argv[3], manpage::man_page(doc));
  if (what == "completion" && argc == 3) return write_file(argv[2], manpage::inkctl_completion());
  std::fputs(
      "usage: ink-docs man inkdesk|inkinst|inkctl|tessasim|pkunzjr OUTPUT\n"
      "       ink-docs completion OUTPUT\n",
      stderr);
  return 2;
}
