#include "tools/manpage/roff.h"

namespace manpage {

namespace {

// Text as roff takes it: backslashes and hyphens escaped, no line that roff would read as a
// request; a "\n" starts a new paragraph.
std::string roff(const std::string& text) {
  std::string out;
  bool line_start = true;
  for (char c : text) {
    if (line_start && (c == '.' || c == '\'')) out += "\\&";
    line_start = false;
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else if (c == '\n') {
      out += "\n.PP\n";
      line_start = true;
    } else {
      out += c;
    }
  }
  return out;
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

}  // namespace

std::string man_page(const util::HelpDoc& d) {
  std::string out =
      ".TH " + upper(d.name) + " 1 \"\" \"" + d.name + " " + d.version + "\" \"User Commands\"\n";
  out += ".SH NAME\n" + roff(d.name) + " \\- " + roff(d.summary) + "\n";
  out += ".SH SYNOPSIS\n";
  for (size_t i = 0; i < d.synopsis.size(); ++i)
    out += (i ? ".br\n" : "") + roff(d.synopsis[i]) + "\n";
  out += ".SH DESCRIPTION\n" + roff(d.description) + "\n";
  for (const util::HelpSection& s : d.sections) {
    out += ".SH " + roff(upper(s.title)) + "\n";
    if (!s.intro.empty()) out += roff(s.intro) + "\n";
    for (const util::HelpItem& i : s.items)
      out += ".TP\n.B " + roff(i.term) + "\n" + roff(i.text) + "\n";
  }
  return out;
}

}  // namespace manpage
