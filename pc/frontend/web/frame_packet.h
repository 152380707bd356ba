#pragma once
// What a browser is sent of the screen: the 16 x 16 tiles that changed since the frame it last
// got, as palette indexes (two a byte for 16 colours), deflated (zlib format, which the page's
// DecompressionStream("deflate") reads). A frame that changes the size or the palette, or the
// first a browser gets, is a key frame: every tile and the palette.
//
//   byte 0   'F'
//   byte 1   flags: 1 key frame, 2 the palette follows
//   2-3      width, 4-5 height (little-endian)
//   6        bits a pixel: 4 or 8
//   7        tile size: 16
//   8-       zlib stream: [palette: count (2 bytes), count x R G B]
//                         [tile map, not in key frames: a bit a tile in row-major order, the
//                          lowest bit of each byte first, set for a tile that follows]
//                         [each tile that follows: its rows, top to bottom, clipped at the
//                          picture's edges; a row of 4-bit pixels has the left one high]
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/frontend/scanout.h"

namespace pc::web {

inline constexpr int kTile = 16;
inline constexpr size_t kPacketHeader = 8;
inline constexpr uint8_t kKeyFrame = 1, kWithPalette = 2;
// Pictures larger than this are not sent (the largest mode is 640 x 480).
inline constexpr int kMaxSide = 1024;

// The packet that brings a browser showing `before` (nullptr: nothing yet) to `now`; false and
// no packet when nothing changed, or when `now` is a text mode (the last picture stays).
bool pack_frame(const IndexFrame* before, const IndexFrame& now, std::string* packet);

// The browser's side, for tests: applies a packet to the screen it has. false, and the screen
// as it was, for a packet that is malformed or does not fit that screen.
bool unpack_frame(std::string_view packet, IndexFrame* screen, std::vector<uint32_t>* palette);

}  // namespace pc::web
