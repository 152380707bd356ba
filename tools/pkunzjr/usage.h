#pragma once
// pkunzjr's help as one document (util/help.h), for --help and the man page.
#include "util/help.h"

namespace pkunzjr {

util::HelpDoc help_doc();

}  // namespace pkunzjr
