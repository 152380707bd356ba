#pragma once
// The page's files, built into the program from page/ (embed.cmake), so that nothing is loaded
// from outside it.
#include <span>
#include <string_view>

namespace pc::web {

struct PageFile {
  std::string_view path;  // as served: "/", "/inkdesk.js", ...
  std::string_view content_type;
  std::string_view data;
};
std::span<const PageFile> page_files();

}  // namespace pc::web
