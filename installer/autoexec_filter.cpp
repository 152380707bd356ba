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
  size_t insert_at = 0, number = 0;
  for (const std::string& line : lines) {
    ++number;
    std::string t = test_form(line);
    if (pending && is_path_extension(t)) ++insert_at;  // the new line goes below it
    if (number == insert_at) {
      pending = false;
      add_line(f, ours, kAutoexecPathFailed);
    }
    // Also a base PATH line right below the last one: it sets the path anew and needs the line
    // after it too.
    if (!pending && is_base_path(t)) {
      pending = any_base = true;
      insert_at = number + 1;
    }
    if (without_end(t) != ours_form) f.lines.push_back({line, kAutoexecCopyFailed});
  }
  if (pending || !any_base) add_line(f, ours, kAutoexecPathFailed);
  return f;
}

}  // namespace inst
