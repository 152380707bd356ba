#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "pc/frontend/frontend.h"

namespace pc {

class Machine;
class Settings;

// No window: input from the automation script ([input] script), frames only when the script
// asks for one. nullptr and *error when the script cannot be read or has a malformed line.
std::unique_ptr<Frontend> make_headless_frontend(Machine& m, const Settings& s, std::string* error);

// How long a program may go on after its script is used up before the run is ended.
constexpr uint64_t kScriptGraceMs = 60000;
constexpr int kScriptTimeoutStatus = 3;

}  // namespace pc
