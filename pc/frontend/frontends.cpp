#include "pc/frontend/frontend.h"

#include <vector>

#include "pc/frontend/headless.h"

namespace pc {

namespace {
// Built on first use, so that a front-end adding itself from another file's constant finds it
// whatever the order of start-up.
std::vector<FrontendInfo>& table() {
  static std::vector<FrontendInfo> t{{"headless", make_headless_frontend}};
  return t;
}
}  // namespace

std::span<const FrontendInfo> frontends() {
  return table();
}

bool add_frontend(const FrontendInfo& f) {
  table().push_back(f);
  return true;
}

std::unique_ptr<Frontend> make_frontend(const std::string& name, Machine& m, const Settings& s,
                                        std::string* error) {
  std::string known;
  for (const FrontendInfo& f : frontends()) {
    if (name == f.name) return f.create(m, s, error);
    known += known.empty() ? "" : ", ";
    known += f.name;
  }
  if (error && name == kWindowFrontend)
    *error = "front-end \"" + name + "\": this program has no window (known: " + known + ")";
  else if (error)
    *error = "unknown front-end \"" + name + "\" (known: " + known + ")";
  return nullptr;
}

}  // namespace pc
