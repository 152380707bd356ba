#pragma once
#include <memory>
#include <string>

#include "pc/frontend/frontend.h"

namespace pc {

class Machine;
class Settings;

// The browser page's front-end ([display] frontend = web, [web] listen, certificate, key,
// token_file). nullptr and *error when the server cannot start.
inline constexpr char kWebFrontend[] = "web";
std::unique_ptr<Frontend> make_web_frontend(Machine& m, const Settings& s, std::string* error);

}  // namespace pc
