#pragma once
// Where a user's files go: the XDG base folders, each from its variable and otherwise below HOME.
// A folder taken from the environment must be an absolute path with no "." or ".." component
// and no control character; anything else is refused, so that no value leads the programs'
// files somewhere other than the folder it plainly names (or breaks a settings line it is
// written into).
#include <cstdlib>
#include <string>
#include <string_view>

namespace util {

// Why a host path from the environment or the settings cannot be used; "" when it can.
inline std::string unsafe_path(std::string_view p) {
  if (p.empty() || p.front() != '/') return "not an absolute path";
  for (char c : p)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "holds a control character";
  for (size_t i = 1; i <= p.size();) {
    const size_t end = std::min(p.find('/', i), p.size());
    const std::string_view part = p.substr(i, end - i);
    if (part == "." || part == "..") return "holds a \".\" or \"..\" component";
    i = end + 1;
  }
  return {};
}

struct UserFolder {
  const char* variable;  // XDG_DATA_HOME, ...
  const char* below_home;
};
inline constexpr UserFolder kDataHome{"XDG_DATA_HOME", ".local/share"};
inline constexpr UserFolder kConfigHome{"XDG_CONFIG_HOME", ".config"};
inline constexpr UserFolder kStateHome{"XDG_STATE_HOME", ".local/state"};

// The folder: its variable when set and not empty, else HOME's folder. "" and *error naming the
// variable and the reason when the value that counts cannot be used.
inline std::string user_folder(const UserFolder& f, std::string* error) {
  const char* set = std::getenv(f.variable);
  const bool own = set && *set;
  const std::string value = own ? set : std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* name = own ? f.variable : "HOME";
  if (!own && value.empty()) {
    *error = std::string("neither ") + f.variable + " nor HOME is set";
    return {};
  }
  if (const std::string why = unsafe_path(value); !why.empty()) {
    *error = std::string(name) + "=" + value.substr(0, 80) + ": " + why;
    return {};
  }
  std::string folder = value;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (!own) folder += (folder == "/" ? "" : "/") + std::string(f.below_home);
  return folder;
}

// $XDG_RUNTIME_DIR when it is set and usable; "" otherwise (it has no default).
inline std::string runtime_folder() {
  const char* set = std::getenv("XDG_RUNTIME_DIR");
  if (!set || !*set || !unsafe_path(set).empty()) return {};
  std::string folder = set;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace util
