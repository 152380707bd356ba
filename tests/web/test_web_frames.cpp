// Frames for the browser: only the tiles that changed, key frames where the browser cannot build
// on what it has, and what the page rebuilds from the packets is the screen, tile edges and
// odd sizes included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/frontend/scanout.h"
#include "pc/frontend/web/frame_packet.h"

namespace {

using pc::IndexFrame;
using pc::web::pack_frame;
using pc::web::unpack_frame;

// Runs a linear congruential generator over the pixels, so one size, palette length and seed give
// the same picture each time. Each pixel takes eight bits of the generator's state modulo the
// palette's length, which keeps every index inside the palette; an empty palette would divide by
// zero. The frame only views the palette, so the caller's colours must outlive it.
IndexFrame picture(int w, int h, std::span<const uint32_t> palette, uint32_t seed) {
  IndexFrame f;
  f.width = w, f.height = h, f.palette = palette;
  f.pixels.resize(size_t(w) * size_t(h));
  for (size_t i = 0; i < f.pixels.size(); ++i)
    f.pixels[i] = uint8_t((seed = seed * 1103515245 + 12345) >> 16) % palette.size();
  return f;
}

// How many tiles a packet carries: those its map sets (all, for a key frame).
struct Browser {
  // Kept from packet to packet, with the palette beside it: a packet without a key frame only
  // makes sense on top of what the earlier ones left here.
  IndexFrame screen;
  std::vector<uint32_t> palette;
  bool apply(const std::string& packet) { return unpack_frame(packet, &screen, &palette); }
  // The four-iterator std::equal compares lengths too, so 16 colours do not pass for the start of
  // 256.
  bool shows(const IndexFrame& f) const {
    return screen.width == f.width && screen.height == f.height && screen.pixels == f.pixels &&
           std::equal(palette.begin(), palette.end(), f.palette.begin(), f.palette.end());
  }
};

// Greys, all different: the multiplier puts i in each of the three colour bytes, so entry 5 is
// 0x050505.
std::vector<uint32_t> palette256() {
  std::vector<uint32_t> p(256);
  for (uint32_t i = 0; i < 256; ++i) p[i] = i * 0x010101;
  return p;
}

TEST(WebFrames, OnlyChangedTilesFollowAKeyFrame) {
  // Screen sizes stand beside odd ones down to a single pixel, so clipped tiles come up in width
  // and in height, at both colour depths.
  const struct {
    int w, h;
    bool wide;  // 256 colours
  } sizes[] = {{640, 480, false}, {640, 350, false}, {640, 400, false}, {320, 200, true},
               {17, 3, false},    {1, 1, false},     {33, 31, true}};
  const std::vector<uint32_t> wide = palette256();
  for (const auto& s : sizes) {
    // Both arms are made spans because an array and a vector have no common type for the
    // conditional.
    std::span<const uint32_t> pal =
        s.wide ? std::span<const uint32_t>(wide) : std::span<const uint32_t>(pc::kPalette16);
    IndexFrame a = picture(s.w, s.h, pal, 1);
    std::string packet;
    Browser b;
    // No previous picture means a key frame, the only kind a Browser that has seen nothing can
    // take.
    ASSERT_TRUE(pack_frame(nullptr, a, &packet)) << s.w << "x" << s.h;
    // Compared whole, not masked: both flags are set and no other bit is.
    EXPECT_EQ(uint8_t(packet[1]), pc::web::kKeyFrame | pc::web::kWithPalette);
    // Byte 6 is the bits per pixel, four for 16 colours and eight for 256.
    EXPECT_EQ(uint8_t(packet[6]), s.wide ? 8 : 4);
    ASSERT_TRUE(b.apply(packet));
    EXPECT_TRUE(b.shows(a));
    EXPECT_FALSE(pack_frame(&a, a, &packet)) << "nothing changed";
    // Each corner pixel, alone and all at once: the tiles at the edges are clipped.
    const size_t corners[] = {0, size_t(s.w - 1), size_t(s.h - 1) * size_t(s.w),
                              a.pixels.size() - 1, a.pixels.size() / 2};
    // The changes pile up in now, and b follows them packet by packet, so before is at each step
    // exactly what b shows.
    IndexFrame now = a;
    for (size_t at : corners) {
      IndexFrame before = now;
      // Adding one modulo the palette's length always gives another valid index: with 16 colours,
      // 15 becomes 0. In the 1 by 1 picture all five positions are pixel 0, which then simply
      // steps five times.
      now.pixels[at] = uint8_t((now.pixels[at] + 1) % pal.size());
      ASSERT_TRUE(pack_frame(&before, now, &packet)) << at;
      EXPECT_EQ(uint8_t(packet[1]), 0) << "a change within the picture is no key frame";
      ASSERT_TRUE(b.apply(packet)) << at;
      EXPECT_TRUE(b.shows(now)) << s.w << "x" << s.h << " at " << at;
    }
  }
}

TEST(WebFrames, AChangedTileCostsItsTileAndTheMap) {
  IndexFrame a = picture(640, 480, pc::kPalette16, 7), b = a;
  std::string one, all;
  // Flipping the lowest bit changes the index and still leaves it below 16.
  b.pixels[100 * 640 + 100] ^= 1;
  ASSERT_TRUE(pack_frame(&a, b, &one));
  ASSERT_TRUE(pack_frame(nullptr, b, &all));
  // 1,200 tiles: a 150-byte map and one tile of 128 bytes, deflated.
  EXPECT_LT(one.size(), 400u);
  // Unpacked, the picture is 640 * 480 / 2 = 153,600 bytes at four bits a pixel, so the bound
  // leaves room for some shrinking.
  EXPECT_GT(all.size(), 100000u);  // noise does not deflate
}

TEST(WebFrames, KeyFramesWhereTheBrowserCannotBuildOnWhatItHas) {
  const std::vector<uint32_t> wide = palette256();
  // One colour differs. The seed and the palette's length match those of vga, so the pixels come
  // out identical and the palette alone has to force the key frame.
  std::vector<uint32_t> other16(pc::kPalette16, pc::kPalette16 + 16);
  other16[3] = 0x123456;
  IndexFrame vga = picture(640, 480, pc::kPalette16, 3);
  const struct {
    const char* what;
    IndexFrame next;
  } cases[] = {
      {"fewer lines", picture(640, 350, pc::kPalette16, 3)},
      {"another palette", picture(640, 480, other16, 3)},
      {"256 colours", picture(320, 200, wide, 3)},
  };
  for (const auto& c : cases) {
    std::string packet;
    Browser b;
    // The comma operator packs first and then hands over the filled packet, so the browser already
    // holds vga when the next picture arrives.
    ASSERT_TRUE(b.apply((pack_frame(nullptr, vga, &packet), packet)));
    ASSERT_TRUE(pack_frame(&vga, c.next, &packet)) << c.what;
    EXPECT_EQ(uint8_t(packet[1]), pc::web::kKeyFrame | pc::web::kWithPalette) << c.what;
    ASSERT_TRUE(b.apply(packet)) << c.what;
    EXPECT_TRUE(b.shows(c.next)) << c.what;
  }
  IndexFrame text;  // a text mode: nothing to send, the last picture stays
  std::string packet;
  EXPECT_FALSE(pack_frame(&vga, text, &packet));
}

TEST(WebFrames, TheBrowserSideRefusesWhatDoesNotFit) {
  IndexFrame a = picture(64, 48, pc::kPalette16, 5), b = a;
  // An index below 16 stays below 16 under this xor and never keeps its value, so the delta has
  // one real change.
  b.pixels[0] ^= 3;
  std::string key, delta;
  ASSERT_TRUE(pack_frame(nullptr, a, &key));
  ASSERT_TRUE(pack_frame(&a, b, &delta));
  Browser fresh;
  EXPECT_FALSE(fresh.apply(delta)) << "a change needs the picture it changes";
  // Nothing at all, a single byte, a packet cut after eight bytes, one that lacks its last byte
  // and one with a byte too many: the length has to fit exactly.
  std::vector<std::string> bad = {"", "F", key.substr(0, 8), key.substr(0, key.size() - 1),
                                  key + "x"};
  // One bit is turned over in each of these bytes. In byte 6, for instance, a depth of 4 becomes
  // 68, which is neither of the two depths in use.
  for (size_t at : {size_t(0), size_t(1), size_t(6), size_t(7)}) {
    std::string k = key;
    k[at] = char(k[at] ^ 0x40);
    bad.push_back(k);
  }
  Browser seen;
  ASSERT_TRUE(seen.apply(key));
  for (const std::string& p : bad) {
    // Each packet gets its own copy, so one case cannot spoil the next. The check after the
    // refusal catches an unpacker that writes part of the picture before it finds the error.
    Browser copy = seen;
    EXPECT_FALSE(copy.apply(p)) << p.size();
    EXPECT_TRUE(copy.shows(a)) << "a refused packet changes nothing";
  }
}

}  // namespace
