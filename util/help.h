#pragma once
// A program's help as one document: --help prints it as text (help_text) and the build renders
// the same document as the program's man page (tools/manpage), so the two cannot drift apart.
// Every program here has one: inkdesk and inkinst (pc/usage.h), inkctl, tessasim and pkunzjr.
#include <cstddef>
#include <string>
#include <vector>

namespace util {

struct HelpItem {
  std::string term, text;
};

// A titled part: a paragraph (a "\n" in it starts another), then a table of terms.
struct HelpSection {
  std::string title, intro;
  std::vector<HelpItem> items;
};

struct HelpDoc {
  std::string name, version, summary;
  std::vector<std::string> synopsis;  // a form of the command line a line
  std::string description;
  std::vector<HelpSection> sections;
  size_t term_column = 26;  // where the texts of the tables start in --help
};

namespace help_detail {

inline constexpr size_t kWidth = 79;

// Words of text in lines that start at column indent and end by kWidth; first_used columns of
// the first line are taken already. A "\n" in text starts a new line at column 0.
inline std::string wrap(const std::string& text, size_t indent, size_t first_used) {
  std::string out, line;
  size_t used = first_used;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of(" \n", pos);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(pos, end - pos);
    if (!line.empty() && used + line.size() + 1 + word.size() > kWidth) {
      out += line + "\n" + std::string(indent, ' ');
      line.clear();
      used = indent;
    }
    line += (line.empty() ? "" : " ") + word;
    if (end < text.size() && text[end] == '\n') {
      out += line + "\n";
      line.clear();
      used = 0;
    }
    pos = end + 1;
  }
  return out + line + "\n";
}

}  // namespace help_detail

// The document as --help prints it, lines of at most 79 characters.
inline std::string help_text(const HelpDoc& doc) {
  using help_detail::wrap;
  std::string out;
  for (size_t i = 0; i < doc.synopsis.size(); ++i)
    out += (i == 0 ? "Usage: " : "       ") + doc.synopsis[i] + "\n";
  out += wrap(doc.name + ": " + doc.summary + ". " + doc.description, 0, 0);
  const size_t column = doc.term_column;
  for (const HelpSection& s : doc.sections) {
    out += "\n" + s.title + ":\n";
    if (!s.intro.empty()) out += wrap(s.intro, 0, 0);
    for (const HelpItem& i : s.items) {
      std::string head = "  " + i.term;
      if (head.size() + 2 > column) {
        out += head + "\n" + std::string(column, ' ');
      } else {
        out += head + std::string(column - head.size(), ' ');
      }
      out += wrap(i.text, column, column);
    }
  }
  return out;
}

}  // namespace util
