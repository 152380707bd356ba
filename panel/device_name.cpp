// The list is the one every DOS since 3.3 has, and the driver's three devices.
#include "panel/device_name.h"

#include <cctype>
#include <cstring>

namespace panel {

namespace {

constexpr const char* kDevices[] = {"CON",  "PRN",  "AUX",   "NUL",   "CLOCK$",
                                    "COM1", "COM2", "COM3",  "COM4",  "LPT1",
                                    "LPT2", "LPT3", "BIDI1", "BIDI2", "BIDI3"};

bool spells(const char* p, size_t n, const char* device) {
  if (std::strlen(device) != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(p[i])) != device[i]) return false;
  return true;
}

}  // namespace

bool device_name(const char* name) {
  if (!name) return false;
  const char* last = name;
  for (const char* p = name; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') last = p + 1;
  size_t n = std::strcspn(last, ".");
  while (n > 0 && last[n - 1] == ' ') --n;
  for (const char* device : kDevices)
    if (spells(last, n, device)) return true;
  return false;
}

}  // namespace panel
