#pragma once
// The box and label routines the panel shares with the installer, in the panel's namespace.
#include "hbox/hbox.h"
#include "hbox/press.h"
#include "hbox/rows.h"
#include "hbox/window_frame.h"

namespace panel {

using namespace hbox;

}  // namespace panel
