#pragma once
// What inkinst's command line tells of it: its --help and its man page.
#include "pc/run.h"

namespace inst {

inline constexpr pc::ProgramInfo kProgramInfo{
    .summary =
        "the installer of the Color Tessavolen 2740's control panel, on an emulated PC; it "
        "installs from the distribution disk A: onto your emulated C:",
    .description =
        "The installer asks for a folder on a fixed disk (C:\\QX2740 unless told otherwise), "
        "unpacks the panel's archive from A: into it with the unzip tool pkunzjr, and adds the "
        "printer driver to C:\\CONFIG.SYS and the folder to the PATH in C:\\AUTOEXEC.BAT, "
        "keeping the old files as .BAK. It runs in a window of its own on an emulated PC.",
};

}  // namespace inst
