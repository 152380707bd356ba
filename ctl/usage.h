#pragma once
// inkctl's help as one document (util/help.h): --help prints it as text and the man page
// generator as roff. The commands come from the command table and the settings' values from the
// panel's lists.
#include "util/help.h"

namespace ctl {

util::HelpDoc usage_doc();

}  // namespace ctl
