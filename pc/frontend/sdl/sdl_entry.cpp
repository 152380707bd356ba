// The window's entry in the front-end table, made when this library is linked in: the screen
// programs link it, the tools do not, and so they link no SDL.
#include "pc/frontend/frontend.h"
#include "pc/frontend/sdl/sdl_frontend.h"

namespace pc {

namespace {
[[maybe_unused]] const bool kAdded = add_frontend({kWindowFrontend, make_sdl_frontend});
}  // namespace

}  // namespace pc
