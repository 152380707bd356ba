#pragma once
// The paths the web front-end serves itself; added routes may not take them.
#include <string_view>

namespace pc::web {

inline constexpr std::string_view kPagePath = "/";
inline constexpr std::string_view kScriptPath = "/inkdesk.js";
inline constexpr std::string_view kStylePath = "/inkdesk.css";
inline constexpr std::string_view kSocketPath = "/ws";
// 204 with the token, 401 without: how the page tells a lost server from a lost token.
inline constexpr std::string_view kSessionPath = "/session";
// Browsers ask for it unbidden: 204, no icon, no error in the page's console.
inline constexpr std::string_view kIconPath = "/favicon.ico";

inline bool is_own_path(std::string_view p) {
  return p == kPagePath || p == kScriptPath || p == kStylePath || p == kSocketPath ||
         p == kSessionPath || p == kIconPath;
}

}  // namespace pc::web
