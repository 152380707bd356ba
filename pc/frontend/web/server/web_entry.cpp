// The browser page's entry in the front-end table, made when this library is linked in: the
// screen programs link it, the tools do not, and so they link no web server.
#include "pc/frontend/frontend.h"
#include "pc/frontend/web/server/web_frontend.h"

namespace pc {

namespace {
[[maybe_unused]] const bool kAdded = add_frontend({kWebFrontend, make_web_frontend});
}  // namespace

}  // namespace pc
