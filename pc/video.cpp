#include "pc/video.h"

#include <cstdio>
#include <cstring>

#include "pc/machine.h"
#include "pc/trace.h"

namespace pc {

namespace {
Adapter parse_adapter(const std::string& name) {
  if (name == "ega") return Adapter::ega;
  if (name == "ega64") return Adapter::ega64;
  if (name == "egamono") return Adapter::egamono;
  if (name == "hercules") return Adapter::hercules;
  if (name == "none") return Adapter::none;
  return Adapter::vga;
}

bool is_mono(Adapter a) {
  return a == Adapter::egamono || a == Adapter::hercules;
}

// Which BIOS modes each card can set. "none" stands for a text-only colour card.
bool mode_supported(Adapter a, int mode) {
  switch (a) {
    case Adapter::vga:
      return mode <= 7 || (mode >= 0x0D && mode <= 0x13);
    case Adapter::ega:
    case Adapter::ega64:
      return mode <= 6 || mode == 0x0D || mode == 0x0E || mode == 0x10;
    case Adapter::egamono:
      return mode == 7 || mode == 0x0F;
    case Adapter::hercules:
      return mode == 7;
    case Adapter::none:
      return mode <= 6;
  }
  return false;
}

// CRT controller values the BIOS loads for the Hercules text mode.
constexpr uint8_t kHercText[12] = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06,
                                   0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C};
}  // namespace

Video::Video(Machine& m, const Settings& s)
    : m_(m), adapter_(parse_adapter(s.get("video", "adapter", "vga"))) {
  for (auto& p : planes_) p.reset(new uint8_t[kPlaneBytes]());
  linear_.reset(new uint8_t[kPlaneBytes]());
  uint8_t* mem = m_.memory();
  // The equipment word's display bits: 10 an 80-column colour display, 11 monochrome.
  uint16_t equipment = uint16_t(0x0001 | (is_mono(adapter_) ? 0x0030 : 0x0020));
  mem[0x410] = uint8_t(equipment);
  mem[0x411] = uint8_t(equipment >> 8);
  // The option ROM of a card with its own BIOS; a VGA BIOS also carries the bytes "Z449" at
  // C000:0039 that the toolkit's fallback VGA test looks for.
  uint8_t* rom = mem + 0xC0000;
  if (adapter_ == Adapter::hercules || adapter_ == Adapter::none) {
    std::memset(rom, 0xFF, 0x8000);
  } else {
    rom[0] = 0x55, rom[1] = 0xAA, rom[2] = 0x40;  // 32 KB
    if (adapter_ == Adapter::vga) std::memcpy(rom + 0x39, "Z449", 4);
  }
  std::memcpy(crtc_.data(), kHercText, sizeof kHercText);
  herc_mode_ = adapter_ == Adapter::hercules ? 0x28 : 0;
  mode_ = is_mono(adapter_) ? 7 : 3;
  update_bios_data();
}

uint8_t* Video::mono() {
  return m_.memory() + 0xB0000;
}

int Video::pages() const {
  if (mode_ <= 3) return adapter_ == Adapter::none ? 4 : 8;
  if (mode_ == 7 || mode_ == 0x0D) return 8;
  if (mode_ == 0x0E) return 4;
  if (mode_ == 0x0F || mode_ == 0x10) return adapter_ == Adapter::ega64 ? 1 : 2;
  return 1;
}

void Video::update_bios_data() {
  uint8_t* bda = m_.memory() + 0x400;
  bda[0x49] = uint8_t(mode_);
  int columns =
      (mode_ <= 1 || mode_ == 4 || mode_ == 5 || mode_ == 0x0D || mode_ == 0x13) ? 40 : 80;
  bda[0x4A] = uint8_t(columns);
  bda[0x4B] = 0;
  bda[0x62] = uint8_t(page_);
  uint16_t crtc = (mode_ == 7 || mode_ == 0x0F) ? 0x3B4 : 0x3D4;
  bda[0x63] = uint8_t(crtc);
  bda[0x64] = uint8_t(crtc >> 8);
  if (adapter_ == Adapter::hercules || adapter_ == Adapter::none) return;
  // EGA and VGA BIOS: rows - 1, and the information and switch bytes that service 12h reports.
  bda[0x84] = 24;
  bda[0x87] = uint8_t(adapter_ == Adapter::ega64 ? 0x00 : 0x60);
  bda[0x88] = uint8_t(adapter_ == Adapter::egamono ? 0x0B : 0x09);
}

void Video::set_mode(int mode, bool clear) {
  mode_ = mode;
  page_ = 0;
  ++mode_serial_;
  if (adapter_ == Adapter::hercules) {
    // The BIOS mode set puts the card back into text mode, whatever the toolkit programmed.
    herc_mode_ = 0x28;
    std::memcpy(crtc_.data(), kHercText, sizeof kHercText);
  }
  if (clear) {
    for (auto& p : planes_) std::memset(p.get(), 0, kPlaneBytes);
    std::memset(linear_.get(), 0, kPlaneBytes);
    std::memset(mono(), 0, 0x10000);
  }
  update_bios_data();
  char text[16];
  std::snprintf(text, sizeof text, "mode %x", mode);
  m_.trace().event(text);
}

void Video::int10(Regs& r) {
  switch (r.ah()) {
    case 0x00: {
      int mode = r.al() & 0x7F;
      if (mode_supported(adapter_, mode)) set_mode(mode, !(r.al() & 0x80));
      break;
    }
    case 0x05:
      if (adapter_ != Adapter::hercules && r.al() < pages()) {
        page_ = r.al();
        update_bios_data();
      }
      break;
    case 0x0F:
      r.set_al(uint8_t(mode_));
      r.set_ah(m_.memory()[0x44A]);
      r.set_bh(uint8_t(page_));
      break;
    case 0x12:
      if (r.bl() != 0x10) break;
      // BH colour (0) or monochrome (1), BL memory (0 = 64 KB ... 3 = 256 KB), CH feature bits,
      // CL switch settings.
      switch (adapter_) {
        case Adapter::vga:
        case Adapter::ega:
          r.set_bh(0), r.set_bl(3), r.set_ch(0), r.set_cl(9);
          break;
        case Adapter::ega64:
          r.set_bh(0), r.set_bl(0), r.set_ch(0), r.set_cl(9);
          break;
        case Adapter::egamono:
          r.set_bh(1), r.set_bl(3), r.set_ch(0), r.set_cl(0x0B);
          break;
        default:
          break;  // no EGA BIOS: registers come back as they went in
      }
      break;
    case 0x1A:
      if (adapter_ == Adapter::vga && r.al() == 0) {
        r.set_al(0x1A);
        r.set_bl(8);  // VGA with analog colour display
        r.set_bh(0);
      }
      break;
    default:
      break;
  }
}

uint8_t Video::in(uint16_t port) {
  if (adapter_ != Adapter::hercules) return 0xFF;
  switch (port) {
    case 0x3BA:
      // Bit 7 follows the vertical sync; it changes every few hundred reads.
      ++status_reads_;
      return uint8_t(((status_reads_ / 256) & 1) ? 0x80 : 0x00);
    case 0x3B5:
      return crtc_index_ < crtc_.size() ? crtc_[crtc_index_] : 0xFF;
    default:
      return 0xFF;
  }
}

void Video::out(uint16_t port, uint8_t v) {
  if (adapter_ != Adapter::hercules) return;
  switch (port) {
    case 0x3B4:
      crtc_index_ = v;
      break;
    case 0x3B5:
      if (crtc_index_ < crtc_.size()) crtc_[crtc_index_] = v;
      break;
    case 0x3B8: {
      // Graphics and page 1 work only when the configuration switch (3BFh) allows them.
      uint8_t allowed =
          uint8_t(0x28 | ((herc_config_ & 1) ? 0x02 : 0) | ((herc_config_ & 2) ? 0x80 : 0));
      herc_mode_ = uint8_t(v & allowed);
      ++mode_serial_;
      break;
    }
    case 0x3BF:
      herc_config_ = v;
      break;
    default:
      break;
  }
}

Video::View Video::view() const {
  View v;
  if (adapter_ == Adapter::hercules) {
    if ((herc_mode_ & 0x0A) == 0x0A) {
      // In graphics each CRTC character is two bytes (16 pixels) and each row four scan lines.
      v.kind = View::mono;
      v.stride = crtc_[1] ? crtc_[1] * 2 : 80;
      if (v.stride > 90) v.stride = 90;
      v.width = v.stride * 8;
      v.height = crtc_[6] ? crtc_[6] * 4 : 400;
      if (v.height > 400) v.height = 400;
      v.offset = (herc_mode_ & 0x80) ? 0x8000 : 0;
    }
    return v;
  }
  switch (mode_) {
    case 0x12:
      v.kind = View::planar, v.width = 640, v.height = 480, v.stride = 80;
      break;
    case 0x10:
      v.kind = View::planar, v.width = 640, v.height = 350, v.stride = 80;
      v.offset = uint32_t(page_ & 1) * 0x8000;
      break;
    case 0x13:
      v.kind = View::linear, v.width = 320, v.height = 200, v.stride = 320;
      break;
    default:
      break;
  }
  return v;
}

void int10(Regs& r) {
  current().video().int10(r);
}
uint8_t inportb(uint16_t port) {
  return current().video().in(port);
}
void outportb(uint16_t port, uint8_t v) {
  current().video().out(port, v);
}
uint8_t* vram_plane(int k) {
  return current().video().plane(k);
}
uint8_t* vram_mono() {
  return current().video().mono();
}
uint8_t* vram_linear() {
  return current().video().linear();
}

static uint32_t linear_address(uint16_t seg, uint16_t off) {
  return (uint32_t(seg) * 16 + off) & 0xFFFFF;
}
uint8_t peekb(uint16_t seg, uint16_t off) {
  return current().memory()[linear_address(seg, off)];
}
uint16_t peekw(uint16_t seg, uint16_t off) {
  return uint16_t(peekb(seg, off) | (peekb(seg, uint16_t(off + 1)) << 8));
}
void pokeb(uint16_t seg, uint16_t off, uint8_t v) {
  current().memory()[linear_address(seg, off)] = v;
}
void pokew(uint16_t seg, uint16_t off, uint16_t v) {
  pokeb(seg, off, uint8_t(v));
  pokeb(seg, uint16_t(off + 1), uint8_t(v >> 8));
}

}  // namespace pc
