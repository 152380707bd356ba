// The primitive slots, their link and select calls, the empty-slot connectors, the adapter
// detection and the Hercules mode set.
#include "toolkit/display/driver.h"

#include <cstring>
#include <type_traits>

#include "pc/services.h"

namespace tk {

[[noreturn]] void NULL_connector() {
  puterr("\r\nFatal error: Switch not selected!\r\n", 1);
}
[[noreturn]] void HGC_notlinked() {
  puterr("\r\nFatal error: HGC device not linked!\r\n", 1);
}
[[noreturn]] void EGA_notlinked() {
  puterr("\r\nFatal error: EGA device not linked!\r\n", 1);
}
[[noreturn]] void VGA_notlinked() {
  puterr("\r\nFatal error: VGA device not linked!\r\n", 1);
}
[[noreturn]] void HIC_notlinked() {
  puterr("\r\nFatal error: SVGA device not linked!\r\n", 1);
}

namespace {
// Gives a connector the signature of the slot it sits in; its arguments are never looked at.
template <void (*Fatal)(), class R, class... A>
R connector(A...) {
  Fatal();
  if constexpr (!std::is_void_v<R>) return R{};
}
}  // namespace

#define TK_DEFINE_SLOTS(name, type)              \
  type _##name = connector<NULL_connector>;      \
  type CN_HGC_##name = connector<HGC_notlinked>; \
  type CN_EGA_##name = connector<EGA_notlinked>; \
  type CN_VGA_##name = connector<VGA_notlinked>; \
  type CN_HIC_##name = connector<HIC_notlinked>; \
  void LINK_EGA_##name() {                       \
    CN_EGA_##name = EGA_##name;                  \
  }                                              \
  void LINK_HGC_##name() {                       \
    CN_HGC_##name = HGC_##name;                  \
  }                                              \
  void SELECT_##name(int device) {               \
    switch (device) {                            \
      case HGC:                                  \
        _##name = CN_HGC_##name;                 \
        break;                                   \
      case EGA:                                  \
        _##name = CN_EGA_##name;                 \
        break;                                   \
      case VGA:                                  \
        _##name = CN_VGA_##name;                 \
        break;                                   \
      case HIC:                                  \
        _##name = CN_HIC_##name;                 \
        break;                                   \
      default:                                   \
        break;                                   \
    }                                            \
  }
TK_PRIMITIVES(TK_DEFINE_SLOTS)
#undef TK_DEFINE_SLOTS

void LINK_EGA_all() {
#define TK_LINK(name, type) LINK_EGA_##name();
  TK_PRIMITIVES(TK_LINK)
#undef TK_LINK
}

void LINK_HGC_all() {
#define TK_LINK(name, type) LINK_HGC_##name();
  TK_PRIMITIVES(TK_LINK)
#undef TK_LINK
}

void SELECT_all(int device) {
#define TK_SELECT(name, type) SELECT_##name(device);
  TK_PRIMITIVES(TK_SELECT)
#undef TK_SELECT
}

void reset_drivers() {
#define TK_RESET(name, type)                \
  _##name = connector<NULL_connector>;      \
  CN_HGC_##name = connector<HGC_notlinked>; \
  CN_EGA_##name = connector<EGA_notlinked>; \
  CN_VGA_##name = connector<VGA_notlinked>; \
  CN_HIC_##name = connector<HIC_notlinked>;
  TK_PRIMITIVES(TK_RESET)
#undef TK_RESET
  _sprwinp = &_fullscrwin;
  _EGA_MMR = 0;
  std::memset(_EGA_GCR, 0, sizeof _EGA_GCR);
}

const link_fn _stdhan_HGCEGA_all_link[] = {LINK_HGC_all, LINK_EGA_all, nullptr};
const link_fn _stdhan_EGA_all_link[] = {LINK_EGA_all, nullptr};
const select_fn _all_select[] = {SELECT_all, nullptr};

void linkhan(const link_fn* table) {
  for (; table && *table; ++table) (*table)();
}

void selecthan(const select_fn* table, int device) {
  for (; table && *table; ++table) (*table)(device);
}

int _autoselect(int mode) {
  static const uint8_t devices[40] = {1, 2, 2, 3, 2, 1, 0, 0, 0, 0, 3, 2, 3, 2, 3, 5, 3, 5, 3, 0,
                                      4, 4, 4, 4, 4, 4, 4, 4, 4, 0, 6, 6, 6, 6, 6, 6, 6, 6, 6, 0};
  if (mode <= 0 || mode > 40) return 0;
  return devices[mode - 1];
}

window_t* _sprwinp = &_fullscrwin;
uint8_t _EGA_MMR = 0;
uint8_t _EGA_GCR[9] = {};

int _detecthgc() {
  uint8_t first = pc::inportb(0x3BA) & 0x80;
  int changes = 0;
  for (int i = 0; i < 32768; ++i) {
    if ((pc::inportb(0x3BA) & 0x80) != first && ++changes > 10) return 1;
  }
  return 0;
}

int _detectgraph() {
  pc::Regs r;
  r.ax = 0x0F00;
  pc::int10(r);
  int mode = r.al();

  pc::Regs e;
  e.ax = 0x1200;
  e.bx = 0xFF10;
  e.cx = 0x000F;
  pc::int10(e);
  bool ega = e.cl() < 12 && e.bh() <= 1 && e.bl() <= 3;

  if (mode == 7 && !ega) return _detecthgc() ? 7 : -1;
  if (!ega) return -1;
  if (e.bh() == 1) return 5;
  int sw = e.cl();
  if (sw == 0 || sw == 1 || sw == 6 || sw == 7 || e.bl() == 0) return 4;

  pc::Regs d;
  d.ax = 0x1A00;
  pc::int10(d);
  int active = d.bl();
  if (d.al() == 0x1A && (active == 7 || active == 8 || active == 11 || active == 12)) return 9;
  if (pc::peekb(0xC000, 0x39) == 0x5A && pc::peekb(0xC000, 0x3A) == 0x34 &&
      pc::peekb(0xC000, 0x3B) == 0x34 && pc::peekb(0xC000, 0x3C) == 0x39)
    return 9;
  return 3;
}

void _sethgcgraphmode(int page, int fill) {
  if (page != 0 && page != 1) return;
  static const uint8_t crtc[14] = {0x31, 0x28, 0x29, 0x08, 0x68, 0x02, 0x64,
                                   0x65, 0x02, 0x03, 0x02, 0x01, 0x00, 0x00};
  uint8_t page_bit = page ? 0x80 : 0x00;
  pc::outportb(0x3BF, 3);
  pc::outportb(0x3B8, uint8_t(0x02 | page_bit));
  for (int i = 0; i < 14; ++i) {
    pc::outportb(0x3B4, uint8_t(i));
    pc::outportb(0x3B5, crtc[i]);
  }
  // Wait for a vertical retrace to begin and end; bounded, as a card without a sync bit would
  // otherwise hold the program here for ever.
  for (int i = 0; i < 65536 && !(pc::inportb(0x3BA) & 0x80); ++i) {
  }
  for (int i = 0; i < 65536 && (pc::inportb(0x3BA) & 0x80); ++i) {
  }
  pc::outportb(0x3B8, uint8_t(0x0A | page_bit));
  std::memset(pc::vram_mono() + page * 0x8000, fill, 0x8000);
}

void farmemcpy(uint8_t* dst, const uint8_t* src, unsigned n) {
  std::memmove(dst, src, n);
}

void farmemadd(uint8_t* dst, const uint8_t* src, unsigned n) {
  for (unsigned i = 0; i < n; ++i) dst[i] |= src[i];
}

}  // namespace tk
