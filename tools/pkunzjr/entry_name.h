#pragma once
// An archive entry's name as a DOS path below the unpacking target. Anything that could lead
// elsewhere is refused before a byte is written: absolute names, drive letters, "." and ".."
// (with "/" or "\" between the parts, as either could be meant), empty parts, names DOS would
// not keep as they stand (longer than 8.3, or with characters DOS does not allow), and names DOS
// gives its devices (writing "NUL" or "BIDI1" would reach the device, not a file).
#include <string>
#include <string_view>

namespace pkunzjr {

struct EntryName {
  std::string dos;   // "SUB\FILE.TXT", upper case
  bool dir = false;  // the entry is a folder (its name ended in "/")
};

// False with the reason in *why ("leads outside the target", ...).
bool entry_name(std::string_view name, EntryName* out, std::string* why);

}  // namespace pkunzjr
