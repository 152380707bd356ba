#pragma once
// tessasim's help as one document (util/help.h), for --help and the man page. The default socket
// is given: --help names this user's, the man page the rule.
#include <string>

#include "util/help.h"

namespace sim {

util::HelpDoc daemon_help(const std::string& default_socket);

}  // namespace sim
