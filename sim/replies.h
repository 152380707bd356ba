#pragma once
// The bytes the printer sends back: its device ID, query replies and unasked status packets.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/state.h"

namespace sim {

using Bytes = std::vector<uint8_t>;

std::string default_device_id_text();
// The device ID as the port reads it: 2-byte big-endian length (counting itself), then the text.
Bytes device_id_bytes(const Conditions& c);

Bytes selection_reply();
Bytes cartridge_reply(Cartridge cartridge);
Bytes ink_reply(const uint8_t ink[4]);
Bytes options_reply(const PrinterSettings& s);

Bytes restart_packet();
Bytes ready_packet();
Bytes jam_packet();
Bytes error_packet(uint8_t error);

}  // namespace sim
