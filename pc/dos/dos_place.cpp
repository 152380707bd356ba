// Paths and names for host tools that write outside data onto a drive (the unpacker): resolved
// as DOS would, with no symbolic link anywhere on the way, so a write can only land where it
// says, and only names that DOS spells as they stand and no device owns.
#include "pc/dos/dos_impl.h"

namespace pc {

bool Dos::resolve_for_writing(const std::string& dospath, Placement* out, uint16_t* error) const {
  auto refuse = [error](uint16_t e) {
    if (error) *error = e;
    return false;
  };
  DosName n = resolve_name(*impl_, dospath);
  if (n.error) return refuse(n.error);
  // No symbolic link on the way below the root: neither the last entry nor a folder above it.
  if (!n.device.empty() || n.via_link || write_protected(*impl_, n.drive))
    return refuse(kErrAccessDenied);
  out->host = n.entry;
  out->exists = n.exists;
  out->is_dir = n.is_dir;
  out->read_only = n.exists && !n.is_dir && (n.attrib & kAttrReadOnly);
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
