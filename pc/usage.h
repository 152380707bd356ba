#pragma once
// The help of a program with a screen (inkdesk, inkinst) as one document (util/help.h): the
// emulator's own options, and where its machine settings come from.
#include <string>

#include "pc/run.h"
#include "util/help.h"

namespace pc {

util::HelpDoc program_help(const std::string& program, const ProgramInfo& info);

}  // namespace pc
