#pragma once
// PORTLINK.SYS, the reverse-channel driver: the character devices "BIDI1".."BIDI3", present when
// the boot drive's CONFIG.SYS loads the driver and the driver file is there.
#include <memory>
#include <string>
#include <string_view>

#include "pc/dos/device.h"

namespace pc {

class Machine;

// The driver's DOS path from a DEVICE= or DEVICEHIGH= line of CONFIG.SYS text naming
// PORTLINK.SYS ("" when no line does).
std::string portlink_line_path(std::string_view config_sys);

// Reads C:\CONFIG.SYS and registers the devices when it loads the driver and the file exists.
bool install_portlink(Machine& m);
// Registers "BIDI1".."BIDI3" as the loaded driver does.
void add_bidi_devices(Machine& m);

// One open of "BIDI<port>".
std::unique_ptr<DeviceHandle> make_bidi_handle(Machine& m, int port);

}  // namespace pc
