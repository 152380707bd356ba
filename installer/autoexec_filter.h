#pragma once
// The PATH update of AUTOEXEC.BAT as a filter: the install directory goes on the search path
// right after each base PATH line and the PATH extension lines directly below it, and a copy of
// that line anywhere else is dropped, so a second installation into the same directory leaves
// one. A file with no base PATH line gets the line at its end.
#include <span>
#include <string>
#include <string_view>

#include "installer/startup_lines.h"

namespace inst {

// Results of add_autoexec when a write fails: copying a line, writing the PATH line.
constexpr int kAutoexecCopyFailed = 3, kAutoexecPathFailed = 4;

// "SET PATH=C:\QX2740;%PATH%" and its line end.
std::string path_line(std::string_view install_dir);

Filtered filter_autoexec(std::span<const std::string> lines, std::string_view install_dir);

}  // namespace inst
