// What the start-up file filters look for in a line.
#include "installer/startup_lines.h"

namespace inst {

namespace {

bool starts(std::string_view t, std::string_view prefix) {
  return t.substr(0, prefix.size()) == prefix;
}

bool holds(std::string_view t, std::string_view part) {
  return t.find(part) != std::string_view::npos;
}

}  // namespace

std::string test_form(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  std::string t(line.substr(i));
  for (char& c : t)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return t;
}

bool is_comment(std::string_view t) {
  return starts(t, "REM ");
}

bool is_base_path(std::string_view t) {
  return !is_comment(t) && (starts(t, "PATH ") || starts(t, "PATH=") || starts(t, "SET PATH=")) &&
         !holds(t, "%PATH%");
}

bool is_path_extension(std::string_view t) {
  return !is_comment(t) && starts(t, "SET PATH=") && holds(t, "%PATH%");
}

bool is_old_driver(std::string_view t) {
  return starts(t, "DEVICE") && holds(t, "PORTLINK.SYS");
}

std::string_view without_end(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

void add_line(Filtered& f, std::string text, int code) {
  if (!f.lines.empty() && (f.lines.back().text.empty() || f.lines.back().text.back() != '\n'))
    f.lines.back().text += '\n';
  f.lines.push_back({std::move(text), code});
}

}  // namespace inst
