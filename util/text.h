#pragma once
// Text helpers for every layer. This folder is the floor of the tree: it includes nothing of the
// project, so the printer simulator, the emulated PC and what stands on them share one copy.
#include <cstddef>
#include <string_view>

namespace util {

// The blanks of the line formats here (machine settings, scripts, printer words): space, tab and
// the CR that a CR LF line ending leaves once the text is split at its LFs.
inline constexpr std::string_view kBlanks = " \t\r";

constexpr std::string_view trim_front(std::string_view s, std::string_view blanks = kBlanks) {
  const size_t first = s.find_first_not_of(blanks);
  return s.substr(first == std::string_view::npos ? s.size() : first);
}

constexpr std::string_view trim_back(std::string_view s, std::string_view blanks = kBlanks) {
  const size_t last = s.find_last_not_of(blanks);
  return s.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

// s without blanks at either end.
constexpr std::string_view trim(std::string_view s, std::string_view blanks = kBlanks) {
  return trim_back(trim_front(s, blanks), blanks);
}

}  // namespace util
