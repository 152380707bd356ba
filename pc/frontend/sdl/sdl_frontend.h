#pragma once
#include <memory>
#include <string>

#include "pc/frontend/frontend.h"

namespace pc {

class Machine;
class Settings;

// nullptr and *error when there is no display or the window cannot be made.
std::unique_ptr<Frontend> make_sdl_frontend(Machine& m, const Settings& s, std::string* error);

}  // namespace pc
