#pragma once
// tessasim's wire protocol: a frame is a 4-byte big-endian body length and the body. A request
// body is one operation byte and its arguments; a response body is a result byte (0 done, 1
// refused) and the operation's results. The operations mirror sim::Printer one to one, and
// each connection is one client's port on the printer (Printer::share).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sim/printer.h"

namespace sim::wire {

using Bytes = std::vector<uint8_t>;

enum Op : uint8_t {
  kStatusRegister = 1,  // -> u8
  kForward = 2,         // data ->
  kOpen = 3,            // -> u8 (1 opened)
  kClose = 4,           // ->
  kChannelStatus = 5,   // -> u16
  kWrite = 6,           // data -> u32 taken
  kRead = 7,            // u16 max -> data
  kDeviceId = 8,        // u16 max -> data
  kControl = 9,         // words -> u8 (1 known), reply text
};

inline constexpr size_t kMaxData = 0xFFFF;         // data bytes in one request or reply
inline constexpr size_t kMaxBody = kMaxData + 16;  // anything longer is refused
inline constexpr uint8_t kDone = 0, kRefused = 1;

// Runs one request body against the printer. A malformed request gets a refusal with its reason
// and false: the peer is not speaking this protocol.
bool serve(Printer& printer, std::span<const uint8_t> request, Bytes* response);

// Frame I/O on a socket, each call bounded by timeout_ms in all.
bool send_frame(int fd, std::span<const uint8_t> body, int timeout_ms);
enum class Recv { ok, closed, timeout, too_big, error };
Recv recv_frame(int fd, Bytes* body, int timeout_ms);

// Frame length from the 4 header bytes.
inline size_t frame_length(const uint8_t* h) {
  return static_cast<size_t>(h[0]) << 24 | static_cast<size_t>(h[1]) << 16 |
         static_cast<size_t>(h[2]) << 8 | h[3];
}
Bytes frame(std::span<const uint8_t> body);

}  // namespace sim::wire
