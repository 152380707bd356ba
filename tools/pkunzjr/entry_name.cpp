// Archive entry names to DOS paths below the target, refusing every name that could lead out.
#include "tools/pkunzjr/entry_name.h"

#include "pc/dos/names.h"

namespace pkunzjr {

namespace {

bool is_sep(char c) {
  return c == '/' || c == '\\';
}

}  // namespace

bool entry_name(std::string_view name, EntryName* out, std::string* why) {
  auto refuse = [why](const char* reason) {
    *why = reason;
    return false;
  };
  *out = EntryName();
  if (name.empty()) return refuse("an empty name");
  if (is_sep(name.front())) return refuse("an absolute name, which leads outside the target");
  if (name.find(':') != std::string_view::npos)
    return refuse("names a drive, which leads outside the target");
  if (is_sep(name.back())) {
    out->dir = true;
    name.remove_suffix(1);
  }
  for (size_t start = 0; start <= name.size();) {
    size_t cut = start;
    while (cut < name.size() && !is_sep(name[cut])) ++cut;
    std::string_view part = name.substr(start, cut - start);
    start = cut + 1;
    if (part == "..") return refuse("holds \"..\", which leads outside the target");
    if (part.empty() || part == ".") return refuse("holds an empty or \".\" part");
    if (!pc::dos_spells(part))
      return refuse(
          "is not a DOS name (8.3 characters at most, none of \" * + , / : ; < = > ? [ ] |)");
    if (pc::dos_device_name(part))
      return refuse("names a DOS device (such as CON, NUL, AUX or BIDI1), which is no file");
    if (!out->dos.empty()) out->dos += '\\';
    for (char c : part) out->dos += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
  }
  return true;
}

}  // namespace pkunzjr
