#pragma once
// A program's file on the emulated disks. A user's disk holds no copies of host programs: a
// program file there is a stand-in (a small file that is not a host executable) for an
// installed program, which the emulated PC starts in its place. So every user's disk runs the
// programs as installed now, also after an upgrade.
#include <string>
#include <string_view>
#include <vector>

namespace pc {

class Dos;
class Settings;

// The installed host program that the DOS program name (its base name, any case, with or
// without .COM or .EXE) stands for: [programs] <name> = <path> in the settings, else <name>
// among the installed programs only DOS starts. "" when there is none.
std::string installed_program(const Settings& s, std::string_view dos_name);

// The DOS path of the stand-in for a host program named name, looked for as DOS looks for a
// program typed at its prompt: in the root of each drive, then in each folder of the PATH that
// the boot drive's AUTOEXEC.BAT sets; NAME, NAME.COM or NAME.EXE. "" when there is none.
std::string find_stand_in(const Dos& dos, std::string_view name);

// The folders of the search path an AUTOEXEC.BAT sets ("PATH x;y", "PATH=x", "SET PATH=x;%PATH%").
std::vector<std::string> batch_search_path(std::string_view autoexec);

}  // namespace pc
