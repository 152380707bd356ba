// The names are the DOS layer's own list (pc/dos/names.h): the panel, the installer and the
// unpacker refuse the same ones.
#include "panel/device_name.h"

#include <string_view>

#include "pc/dos/names.h"

namespace panel {

bool device_name(const char* name) {
  if (!name) return false;
  const char* last = name;
  for (const char* p = name; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') last = p + 1;
  return pc::dos_device_name(last);
}

}  // namespace panel
