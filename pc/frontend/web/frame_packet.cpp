/*
 * Encodes the change from one palette-indexed screen to the next as a compressed packet, and
 * decodes it again. pack_frame decides between a key frame and a tile map, gathers the tiles to
 * send, and deflates palette, map and tiles as one stream behind a plain header. unpack_frame
 * reads the same parts in the same order, so a change of layout must be made in both. A packet
 * that is not a key frame says nothing of the tiles it skips, so it only suits a receiver that
 * shows exactly the frame given as before.
 */
#include "pc/frontend/web/frame_packet.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace pc::web {

namespace {

// A fast level: whole-screen frames of the panel deflate to about the same size at level 9, and
// a key's answer should not wait on the compressor.
constexpr int kLevel = 1;

// Rounds up, so that a partial tile at the edge counts: 640 pixels make 40 tiles, 650 make 41.
int tiles_across(int width) {
  return (width + kTile - 1) / kTile;
}
int tiles_down(int height) {
  return (height + kTile - 1) / kTile;
}

bool same_palette(const IndexFrame& a, const IndexFrame& b) {
  // The sizes are compared first because this form of std::equal reads as many entries from b as a
  // has.
  return a.palette.size() == b.palette.size() &&
         std::equal(a.palette.begin(), a.palette.end(), b.palette.begin());
}

// Both frames must have the same size, since the offsets into each come from now; pack_frame makes
// a key frame otherwise and does not call this.
bool tile_changed(const IndexFrame& before, const IndexFrame& now, int tx, int ty) {
  const int x0 = tx * kTile, w = std::min(kTile, now.width - x0);
  const int y0 = ty * kTile, y1 = std::min(now.height, y0 + kTile);
  for (int y = y0; y < y1; ++y) {
    const size_t at = size_t(y) * size_t(now.width) + size_t(x0);
    if (std::memcmp(&before.pixels[at], &now.pixels[at], size_t(w)) != 0) return true;
  }
  return false;
}

void put_tile(const IndexFrame& now, int tx, int ty, int bits, std::string* out) {
  const int x0 = tx * kTile, w = std::min(kTile, now.width - x0);
  const int y0 = ty * kTile, y1 = std::min(now.height, y0 + kTile);
  for (int y = y0; y < y1; ++y) {
    const uint8_t* row = &now.pixels[size_t(y) * size_t(now.width) + size_t(x0)];
    if (bits == 8) {
      out->append(reinterpret_cast<const char*>(row), size_t(w));
      continue;
    }
    // Pixels 3 and 10 become the byte 0x3A. Each row starts on a new byte, so a clipped row of 5
    // pixels takes 3 bytes, the last with a zero low half.
    for (int x = 0; x < w; x += 2)
      out->push_back(char(row[x] << 4 | (x + 1 < w ? row[x + 1] & 15 : 0)));
  }
}

// Low byte first: 640, which is 0x0280, is stored as 80 02.
void put16(std::string* out, size_t v) {
  out->push_back(char(v & 0xFF));
  out->push_back(char(v >> 8 & 0xFF));
}

size_t get16(std::string_view s, size_t at) {
  // The casts to uint8_t stop a negative char from spreading its sign into the high bits. The
  // caller makes sure that at + 1 is within s.
  return size_t(uint8_t(s[at])) | size_t(uint8_t(s[at + 1])) << 8;
}

bool deflate_into(const std::string& raw, std::string* out) {
  // The string grows by zlib's worst case, after the header it already holds, and is cut to the
  // size compress2 reports.
  uLongf size = compressBound(uLong(raw.size()));
  size_t at = out->size();
  out->resize(at + size);
  if (compress2(reinterpret_cast<Bytef*>(out->data() + at), &size,
                reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), kLevel) != Z_OK)
    return false;
  out->resize(at + size);
  return true;
}

// Inflates at most limit bytes; false when the stream is damaged, cut short, longer or followed
// by anything.
bool inflate_limited(std::string_view in, size_t limit, std::string* out) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  // The one spare byte shows an overlong stream: it either fills limit + 1 bytes or does not reach
  // its end. Memory stays bounded whatever the stream would expand to.
  out->assign(limit + 1, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = uInt(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out->data());
  z.avail_out = uInt(out->size());
  int r = inflate(&z, Z_FINISH);
  size_t got = out->size() - z.avail_out;
  // Input left over after the stream's end means that something follows it.
  const bool whole = z.avail_in == 0;
  inflateEnd(&z);
  if (r != Z_STREAM_END || !whole || got > limit) return false;
  out->resize(got);
  return true;
}

}  // namespace

bool pack_frame(const IndexFrame* before, const IndexFrame& now, std::string* packet) {
  if (now.width <= 0 || now.height <= 0 || now.width > kMaxSide || now.height > kMaxSide ||
      now.pixels.size() != size_t(now.width) * size_t(now.height) || now.palette.empty() ||
      now.palette.size() > 256)
    return false;
  // A new palette forces a key frame because the other kind carries no colours.
  const bool key = !before || before->width != now.width || before->height != now.height ||
                   before->pixels.size() != now.pixels.size() || !same_palette(*before, now);
  const int bits = now.palette.size() <= 16 ? 4 : 8;
  const int across = tiles_across(now.width), down = tiles_down(now.height);
  // A bit a tile, rounded up to bytes: 640 x 480 has 40 x 30 = 1200 tiles and a map of 150 bytes.
  std::string map(key ? 0 : size_t(across * down + 7) / 8, '\0');
  std::string tiles;
  for (int ty = 0; ty < down; ++ty)
    for (int tx = 0; tx < across; ++tx) {
      if (!key && !tile_changed(*before, now, tx, ty)) continue;
      // With 40 tiles across, tx = 3 and ty = 1 is tile 43: byte 5, bit 3.
      if (!key) map[size_t(ty * across + tx) / 8] |= char(1 << ((ty * across + tx) % 8));
      put_tile(now, tx, ty, bits, &tiles);
    }
  // Only an unchanged screen gets here without tiles, as a key frame puts every one. *packet has
  // not been touched yet.
  if (tiles.empty()) return false;
  std::string raw;
  if (key) {
    put16(&raw, now.palette.size());
    for (uint32_t c : now.palette) {
      raw.push_back(char(c >> 16 & 0xFF));
      raw.push_back(char(c >> 8 & 0xFF));
      raw.push_back(char(c & 0xFF));
    }
  }
  raw += map;
  raw += tiles;
  packet->clear();
  packet->push_back('F');
  packet->push_back(char(key ? kKeyFrame | kWithPalette : 0));
  put16(packet, size_t(now.width));
  put16(packet, size_t(now.height));
  packet->push_back(char(bits));
  packet->push_back(char(kTile));
  return deflate_into(raw, packet);
}

bool unpack_frame(std::string_view packet, IndexFrame* screen, std::vector<uint32_t>* palette) {
  if (packet.size() < kPacketHeader || packet[0] != 'F' || uint8_t(packet[7]) != kTile)
    return false;
  const uint8_t flags = uint8_t(packet[1]);
  const int width = int(get16(packet, 2)), height = int(get16(packet, 4));
  const int bits = uint8_t(packet[6]);
  const bool key = flags & kKeyFrame;
  // The two flags must be set together or not at all, and unknown flags are refused.
  if ((flags & ~(kKeyFrame | kWithPalette)) || key != bool(flags & kWithPalette) || width <= 0 ||
      height <= 0 || width > kMaxSide || height > kMaxSide || (bits != 4 && bits != 8))
    return false;
  if (!key && (width != screen->width || height != screen->height)) return false;
  const int across = tiles_across(width), down = tiles_down(height);
  const size_t map_bytes = key ? 0 : size_t(across * down + 7) / 8;
  // The most a valid packet can hold: the count, 256 colours, the map and one byte a pixel. Packed
  // 4-bit rows never need more than that.
  const size_t most = 2 + 256 * 3 + map_bytes + size_t(width) * size_t(height);
  std::string raw;
  if (!inflate_limited(packet.substr(kPacketHeader), most, &raw)) return false;
  size_t at = 0;
  // The work is done on copies, and the caller's palette and screen are replaced only after the
  // last check, so a refused packet changes neither.
  std::vector<uint32_t> colours = *palette;
  if (key) {
    if (raw.size() < 2) return false;
    const size_t n = get16(raw, 0);
    at = 2;
    if (n == 0 || n > 256 || (bits == 4 && n > 16) || raw.size() < at + 3 * n) return false;
    colours.clear();
    for (size_t i = 0; i < n; ++i, at += 3)
      colours.push_back(uint32_t(uint8_t(raw[at])) << 16 | uint32_t(uint8_t(raw[at + 1])) << 8 |
                        uint8_t(raw[at + 2]));
  }
  if (raw.size() < at + map_bytes) return false;
  const std::string_view map = std::string_view(raw).substr(at, map_bytes);
  at += map_bytes;
  // Without a key frame, the tiles absent from the map keep these pixels.
  IndexFrame next = *screen;
  if (key) {
    next.width = width, next.height = height;
    next.pixels.assign(size_t(width) * size_t(height), 0);
  }
  for (int t = 0; t < across * down; ++t) {
    if (!key && !(uint8_t(map[size_t(t) / 8]) >> (t % 8) & 1)) continue;
    const int x0 = t % across * kTile, w = std::min(kTile, width - x0);
    const int y0 = t / across * kTile, y1 = std::min(height, y0 + kTile);
    const size_t row_bytes = bits == 8 ? size_t(w) : size_t(w + 1) / 2;
    for (int y = y0; y < y1; ++y, at += row_bytes) {
      // Checked for each row before it is read, since the map may promise more tiles than the data
      // holds.
      if (raw.size() < at + row_bytes) return false;
      uint8_t* out = &next.pixels[size_t(y) * size_t(width) + size_t(x0)];
      for (int x = 0; x < w; ++x) {
        // In 4-bit rows an even x takes the high half of the byte, an odd x the low half.
        uint8_t v = bits == 8 ? uint8_t(raw[at + size_t(x)])
                              : uint8_t(uint8_t(raw[at + size_t(x) / 2]) >> (x % 2 ? 0 : 4) & 15);
        if (v >= colours.size()) return false;
        out[x] = v;
      }
    }
  }
  // Bytes left after the last tile make the packet malformed.
  if (at != raw.size()) return false;
  *palette = std::move(colours);
  // The colours go back through *palette, so the frame's own palette is left empty.
  next.palette = {};
  *screen = std::move(next);
  return true;
}

}  // namespace pc::web
