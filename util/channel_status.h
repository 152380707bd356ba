#pragma once
// The reverse channel's status words: what the port driver reports after each call on the
// channel. The printer (sim/), the driver's devices and endpoints (pc/lpt/, the Windows virtual
// device) and the programs (through pc/services.h) all read them from here.
#include <cstdint>

namespace util {

inline constexpr uint16_t kChannelReady = 0x8000;  // nothing waiting
// Data waiting on the reverse channel, read before anything else: the simulated printer says
// 0x8002, a USB printer's endpoint 0x8004; a reader takes both.
inline constexpr uint16_t kChannelData2 = 0x8002;
inline constexpr uint16_t kChannelData4 = 0x8004;
inline constexpr uint16_t kChannelBusy = 0x8400;
inline constexpr uint16_t kChannelNotReady = 0x8100;   // offline or not ready
inline constexpr uint16_t kChannelPortError = 0x1000;  // a bit

}  // namespace util
