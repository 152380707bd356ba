// inkctl-man: writes inkctl's man page (roff, section 1) from the help document --help prints,
// into the file named on its command line.
#include <cstdio>
#include <string>

#include "ctl/usage.h"

namespace {

// Text as roff takes it: backslashes and hyphens escaped, no line that roff would read as a
// request.
std::string roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

std::string page(const ctl::UsageDoc& d) {
  std::string out =
      ".TH " + upper(d.name) + " 1 \"\" \"" + d.name + " " + d.version + "\" \"User Commands\"\n";
  out += ".SH NAME\n" + roff(d.name) + " \\- " + roff(d.summary) + "\n";
  out += ".SH SYNOPSIS\n" + roff(d.synopsis) + "\n";
  out += ".SH DESCRIPTION\n" + roff(d.description) + "\n";
  for (const ctl::UsageSection& s : d.sections) {
    out += ".SH " + roff(upper(s.title)) + "\n";
    if (!s.intro.empty()) out += roff(s.intro) + "\n";
    for (const ctl::UsageItem& i : s.items)
      out += ".TP\n.B " + roff(i.term) + "\n" + roff(i.text) + "\n";
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: inkctl-man OUTPUT\n", stderr);
    return 2;
  }
  const std::string text = page(ctl::usage_doc());
  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f) {
    std::fprintf(stderr, "inkctl-man: cannot create %s\n", argv[1]);
    return 1;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0 || !written) {
    std::fprintf(stderr, "inkctl-man: cannot write %s\n", argv[1]);
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
