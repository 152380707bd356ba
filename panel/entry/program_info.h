#pragma once
// What inkdesk's command line tells of it: its --help and its man page.
#include "pc/run.h"

namespace panel {

inline constexpr pc::ProgramInfo kProgramInfo{
    .summary = "the remote control panel of the Color Tessavolen 2740, on an emulated PC",
    .description =
        "The panel shows the printer's status and ink levels, changes its settings and starts "
        "its maintenance jobs (cleaning, self-test, alignment), over the printer's reverse "
        "channel. It runs in a window of its own on an emulated PC with the DOS, BIOS and "
        "drivers it was written for, from your emulated hard disk C:.",
    .printer = true,
    .panel_disk = true,
};

}  // namespace panel
