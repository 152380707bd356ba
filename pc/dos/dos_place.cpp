// Paths and names for host tools that write outside data onto a drive (the unpacker): resolved
// as DOS would, with no symbolic link anywhere on the way, so a write can only land where it
// says, and only names that DOS spells as they stand.
#include <sys/stat.h>

#include "pc/dos/dos_impl.h"

namespace pc {

bool Dos::resolve_for_writing(const std::string& dospath, Placement* out, uint16_t* error) const {
  auto refuse = [error](uint16_t e) {
    if (error) *error = e;
    return false;
  };
  DosName n = resolve_name(*impl_, dospath);
  if (n.error) return refuse(n.error);
  if (!n.device.empty()) return refuse(kErrAccessDenied);
  // The last component's own entry and each directory above it, below the drive's root.
  std::string prefix = std::string(1, n.drive) + ":\\";
  std::string_view rest = n.dos;
  while (!rest.empty()) {
    size_t cut = rest.find('\\');
    prefix += rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    DosName part = rest.empty() ? n : resolve_name(*impl_, prefix);
    struct stat st;
    if (part.error) return refuse(part.error);
    if (part.exists && (::lstat(part.entry.c_str(), &st) != 0 || S_ISLNK(st.st_mode)))
      return refuse(kErrAccessDenied);
    prefix += "\\";
  }
  out->host = n.exists ? n.entry : n.host;
  out->exists = n.exists;
  out->is_dir = n.is_dir;
  if (error) *error = 0;
  return true;
}

bool dos_spells(std::string_view name) {
  std::string dos;
  if (!dos_component(name, &dos) || dos.size() != name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (c != dos[i]) return false;
  }
  return true;
}

}  // namespace pc
