#include "pc/frontend/frontend.h"

#include "pc/frontend/headless.h"
#if defined(INK_HAVE_SDL)
#include "pc/frontend/sdl/sdl_frontend.h"
#endif

namespace pc {

namespace {
constexpr FrontendInfo kFrontends[] = {
#if defined(INK_HAVE_SDL)
    {"sdl", make_sdl_frontend},
#endif
    {"headless", make_headless_frontend},
};
}  // namespace

std::span<const FrontendInfo> frontends() {
  return kFrontends;
}

std::unique_ptr<Frontend> make_frontend(const std::string& name, Machine& m, const Settings& s,
                                        std::string* error) {
  std::string known;
  for (const FrontendInfo& f : frontends()) {
    if (name == f.name) return f.create(m, s, error);
    known += known.empty() ? "" : ", ";
    known += f.name;
  }
  if (error) *error = "unknown front-end \"" + name + "\" (known: " + known + ")";
  return nullptr;
}

}  // namespace pc
