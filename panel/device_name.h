#pragma once
// The names DOS keeps for its character devices, and those of the reverse-channel driver. Such a
// name opens the device in every folder and with any extension, never a file: the panel's data
// files refuse them all alike, whichever of them the running system happens to have.
namespace panel {

// The last component of name, up to its first "." and without the blanks before it, is a
// device's name (in any case).
bool device_name(const char* name);

}  // namespace panel
