#pragma once
// DOS file-name rules, for the DOS layer and for host tools that write onto the drives (the
// unpacker): what a name looks like once DOS has it, and whether DOS spells a name as it stands.
#include <string>
#include <string_view>

namespace pc {

// One component made a DOS 8.3 name in upper case (base cut to 8, extension to 3, as DOS does);
// false for characters DOS does not allow.
bool dos_component(std::string_view in, std::string* out);

// True when `name` is a DOS name as it stands, in any case: valid characters, at most 8.3, nothing
// that DOS would cut off.
bool dos_spells(std::string_view name);

// True when a name component ("NUL", "aux.txt", "CLOCK$") is one DOS gives a device in every
// directory, with any extension: the standard devices and those of the reverse-channel driver
// the installation loads. A file or folder of such a name can never be reached.
bool dos_device_name(std::string_view component);

}  // namespace pc
