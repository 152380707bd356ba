#include "tools/pkunzjr/usage.h"

#include <string>

#include "ink_version.h"
#include "tools/pkunzjr/unzip.h"

namespace pkunzjr {

util::HelpDoc help_doc() {
  util::HelpDoc d;
  d.name = "pkunzjr";
  d.version = INK_VERSION;
  d.summary = "the unzip tool of the emulated PC";
  d.synopsis = {"pkunzjr [-o] [-k] ARCHIVE TARGET"};
  d.description =
      "Unpacks the zip archive ARCHIVE into the folder TARGET. Both are DOS paths on the drives "
      "of the emulated PC (the machine settings named by INKPC_CONFIG), for "
      "example pkunzjr -o A:\\INKDESK.ZIP C:\\QX2740\\ as the installer starts it.";
  d.term_column = 14;
  const util::HelpSection options{"Options",
                                  "",
                                  {
                                      {"-o", "replace files that exist (without it they are kept)"},
                                      {"-k",
                                       "go on past an entry that fails: every whole entry is put "
                                       "in place"},
                                      {"-h, --help", "show this text"},
                                      {"--version", "show the version"},
                                  }};
  const util::HelpSection safety{
      "Safety",
      "Without -k nothing in TARGET changes until every entry is unpacked whole: the first entry "
      "that fails (damaged, not written on a full drive, kept) is named on standard error, what "
      "was written for the others is removed, and every file in TARGET stays as it was.\nAn "
      "archive holding a name that could lead outside TARGET (an absolute name, a drive, \"..\", "
      "a DOS device such as NUL, a symbolic link, a name that meets a link in TARGET), or of more "
      "than 4096 entries, is refused and nothing is unpacked.",
      {}};
  const util::HelpSection exit{
      "Exit status",
      "",
      {
          {std::to_string(kDone), "all unpacked"},
          {std::to_string(kEntryFailed), "an entry failed (without -k nothing was unpacked)"},
          {std::to_string(kUsage), "bad arguments or no usable archive or target"},
          {std::to_string(kRefused), "archive refused"},
      }};
  d.sections = {options, safety, exit};
  return d;
}

}  // namespace pkunzjr
