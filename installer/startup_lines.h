#pragma once
// The start-up file edits as functions of lines: a filter takes the lines of AUTOEXEC.BAT or
// CONFIG.SYS (as a text stream reads them, each with its line end but the last perhaps without)
// and the install directory, and gives the lines of the new file, each with the result its
// routine reports when writing that line fails. The file handling around them is
// startup_files.h. A line is looked at as a whole, however long: a long line cut into pieces
// could be split by an inserted line, or lose a piece that looked like a driver line.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace inst {

struct OutLine {
  std::string text;  // as it goes to the file, line end included
  int code;          // the routine's result when writing it fails
};

struct Filtered {
  std::vector<OutLine> lines;
  // add_config on a file with a menu: after the first `restart` lines (its first pass) the
  // temporary file is closed and made again, and the rest is all it holds.
  static constexpr size_t kNoRestart = size_t(-1);
  size_t restart = kNoRestart;
};

// The line as the tests see it: leading blanks and tabs skipped, upper case.
std::string test_form(std::string_view line);
// The tests below take the test form.
bool is_comment(std::string_view t);         // "REM " first
bool is_base_path(std::string_view t);       // PATH, PATH= or SET PATH= without %PATH%
bool is_path_extension(std::string_view t);  // SET PATH= with %PATH%
bool is_old_driver(std::string_view t);      // DEVICE... naming PORTLINK.SYS
// The text without its line end.
std::string_view without_end(std::string_view line);

// Adds a line to the new file on a line of its own: when the last line so far has no line end
// (the file's last line had none), it gets one first.
void add_line(Filtered& f, std::string text, int code);

}  // namespace inst
