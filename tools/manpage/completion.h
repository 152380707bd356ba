#pragma once
// inkctl's bash completion, written from the same tables its command line is read with: the
// options and the values they offer (ctl/args.h), the commands and the words their arguments
// take (ctl/commands.h), and the settings with their values (ctl/names.h).
#include <string>

namespace manpage {

std::string inkctl_completion();

}  // namespace manpage
