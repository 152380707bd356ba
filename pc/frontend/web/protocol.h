#pragma once
// The page's messages, one a WebSocket text frame, words split by single spaces.
//
// From the page (at most kMaxClientMessage bytes):
//   key <code> <flags>      a key press: KeyboardEvent.code and the BIOS shift flags held
//   mods <flags>            a modifier or lock key went down or up
//   move <x> <y>            the pointer at screen pixel x, y (0..4095)
//   down|up <b> <x> <y>     button b (0 left, 1 right, 2 middle) pressed or released there
//   drive                   a watcher asks to drive (takes the wheel at once when nobody drives)
//   release                 the driver hands over to the first who asked, or a watcher takes
//                           back its asking
// Flags are decimal, 0..127 (the insert bit is the BIOS's own). Numbers have no leading zeros.
//
// From the server: frames (binary, frame_packet.h) and
//   state <driver|watcher> <driven 0|1> <asking N> <asked 0|1>
//   title <name>
//   tone <hz> <ms>
//   bye <why, in words>
#include <cstdint>
#include <string>
#include <string_view>

namespace pc::web {

inline constexpr size_t kMaxClientMessage = 64;
inline constexpr int kMaxCoordinate = 4095;

struct ClientMessage {
  enum Kind { key, mods, move, down, up, drive, release } kind = key;
  uint16_t word = 0;  // key: the BIOS word, 0 for a key the BIOS does not report
  uint8_t flags = 0;  // key, mods
  int x = 0, y = 0, button = 0;
};

// false for anything that is not one well-formed message.
bool parse_client_message(std::string_view text, ClientMessage* out);

std::string state_message(bool driver, bool driven, size_t asking, bool asked);
std::string title_message(std::string_view name);  // the name without blanks
std::string tone_message(unsigned hz, unsigned ms);
std::string bye_message(std::string_view why);

}  // namespace pc::web
