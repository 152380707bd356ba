// The PATH update, line by line.
#include "installer/autoexec_filter.h"

namespace inst {

std::string path_line(std::string_view install_dir) {
  return "SET PATH=" + std::string(install_dir) + ";%PATH%\n";
}

Filtered filter_autoexec(std::span<const std::string> lines, std::string_view install_dir) {
  const std::string ours = path_line(install_dir);
  const std::string ours_form = test_form(without_end(ours));
  Filtered f;
  bool pending = false;  // a base PATH line was seen and the new line is still to come
  bool any_base = false;
  for (const std::string& line : lines) {
    std::string t = test_form(line);
    // The new line goes below the base PATH line and the extensions of the path right after it.
    if (pending && !is_path_extension(t)) {
      pending = false;
      add_line(f, ours, kAutoexecPathFailed);
    }
    // Also a base PATH line right below the last one: it sets the path anew and needs the line
    // after it too.
    if (!pending && is_base_path(t)) pending = any_base = true;
    if (without_end(t) != ours_form) f.lines.push_back({line, kAutoexecCopyFailed});
  }
  if (pending || !any_base) add_line(f, ours, kAutoexecPathFailed);
  return f;
}

}  // namespace inst
