#pragma once
// The cartridge, ink level and status-report selection queries.
#include <cstdint>

namespace panel {

// Results of check_heads besides the busy channel (99).
constexpr int kHeadsNoReply = 3;

// Sends the status-report selection; 1 answered, 0 not, 99 busy. Sets SELECT_DSA (not on 99).
int select_dsa();
// Which cartridge is installed: 2 colour, 1 black, 0 a reply without a known cartridge,
// 3 no valid reply, 99 busy. Sets INKCOLOR and CARTDETECT from a valid reply.
int check_heads();
// Ink levels into INKLEVEL_M, INKLEVEL_C and INKLEVEL_CMY; 1 when INKDETECT is set afterwards,
// else 0, 99 busy.
int check_inklevel();

// The reply rules on their own: the cartridge result for a reply of n bytes (3 when it is none),
// and whether an ink reply is valid, with its black and lowest colour level (and, when each is
// given, the three colour levels).
struct ColourLevels;
int decode_cartridge(const uint8_t* reply, int n);
bool decode_ink(const uint8_t* reply, int n, int16_t* black, int16_t* colour,
                ColourLevels* each = nullptr);

}  // namespace panel
