#pragma once
// A help document (util/help.h) as a man page in roff, section 1.
#include <string>

#include "util/help.h"

namespace manpage {

std::string man_page(const util::HelpDoc& doc);

}  // namespace manpage
