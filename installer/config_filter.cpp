// The driver update, in the two passes the codes of add_config follow: up to a menu, and then,
// when there is one, over the whole file again.
#include "installer/config_filter.h"

namespace inst {

namespace {

bool is_menu(std::string_view t) {
  return !is_comment(t) && t.find("[MENU]") != std::string_view::npos;
}

// "[COMMON]" with nothing after it but the line end (or the end of the file).
bool is_common(std::string_view t) {
  std::string_view text = without_end(t);
  constexpr std::string_view kCommon = "[COMMON]";
  return !is_comment(t) && text.size() >= kCommon.size() &&
         text.substr(text.size() - kCommon.size()) == kCommon;
}

}  // namespace

std::string driver_line(std::string_view install_dir) {
  return "DEVICE=" + std::string(install_dir) + "\\PORTLINK.SYS\n";
}

Filtered filter_config(std::span<const std::string> lines, std::string_view install_dir) {
  const std::string ours = driver_line(install_dir);
  Filtered f;
  bool menu = false;
  for (const std::string& line : lines) {
    std::string t = test_form(line);
    if ((menu = is_menu(t))) break;
    if (!is_old_driver(t)) f.lines.push_back({line, kConfigFirstPass});
  }
  if (!menu) {
    add_line(f, ours, kConfigAtEnd);
    return f;
  }
  f.restart = f.lines.size();
  bool common = false;
  for (const std::string& line : lines) {
    std::string t = test_form(line);
    if (!common && is_common(t)) {
      f.lines.push_back({line, kConfigCommon});
      add_line(f, ours, kConfigAfterCommon);
      common = true;
    } else if (!is_old_driver(t)) {
      f.lines.push_back({line, common ? kConfigAfter : kConfigBefore});
    }
  }
  if (!common) {
    add_line(f, "[COMMON]\n", kConfigAtEnd);
    add_line(f, ours, kConfigAtEnd);
  }
  return f;
}

}  // namespace inst
