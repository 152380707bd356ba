// Temporary: replaced by the front-end table.
#include "pc/frontend/frontend.h"
namespace pc {
std::span<const FrontendInfo> frontends() { return {}; }
}  // namespace pc
