// The route table, built on first use so that a route added from another file's constant finds
// it whatever the order of start-up.
#include "pc/frontend/web/routes.h"

#include <vector>

#include "pc/frontend/web/paths.h"

namespace pc {

namespace {
struct Entry {
  std::string path;
  HttpRoute route;
};
std::vector<Entry>& table() {
  static std::vector<Entry> t;
  return t;
}
}  // namespace

bool add_http_route(const char* path, HttpRoute route) {
  std::string_view p = path ? path : "";
  if (!route || !p.starts_with('/') || web::is_own_path(p) || find_http_route(p)) return false;
  table().push_back({std::string(p), route});
  return true;
}

HttpRoute find_http_route(std::string_view path) {
  for (const Entry& e : table())
    if (e.path == path) return e.route;
  return nullptr;
}

HttpAnswer unauthorized_answer() {
  return {401, "text/plain; charset=utf-8",
          "401 Unauthorized: open the address with the access token that the panel printed when "
          "it started.\n"};
}

}  // namespace pc
