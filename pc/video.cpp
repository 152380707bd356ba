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

bool is_mono(Adapter a) { return a == Adapter::egamono || a == Adapter::hercules; }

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
}  // namespace

Video::Video(Machine& m, const Settings& s)
    : m_(m), adapter_(parse_adapter(s.get("video", "adapter", "vga"))) {
  for (auto& p : planes_) p.reset(new uint8_t[kPlaneBytes]());
  linear_.reset(new uint8_t[kPlaneBytes]());
  mode_ = is_mono(adapter_) ? 7 : 3;
  uint16_t equipment = uint16_t(0x0001 | (is_mono(adapter_) ? 0x0030 : 0x0020));
  m_.memory()[0x410] = uint8_t(equipment);
  m_.memory()[0x411] = uint8_t(equipment >> 8);
  m_.memory()[0x449] = uint8_t(mode_);
}

uint8_t* Video::mono() { return m_.memory() + 0xB0000; }

void Video::int10(Regs& r) {
  switch (r.ah()) {
    case 0x00: {
      int mode = r.al() & 0x7F;
      if (!mode_supported(adapter_, mode)) break;
      mode_ = mode;
      page_ = 0;
      ++mode_serial_;
      m_.memory()[0x449] = uint8_t(mode);
      if (!(r.al() & 0x80)) {
        for (auto& p : planes_) std::memset(p.get(), 0, kPlaneBytes);
        std::memset(linear_.get(), 0, kPlaneBytes);
        std::memset(mono(), 0, 0x10000);
      }
      char text[16];
      std::snprintf(text, sizeof text, "mode %x", mode);
      m_.trace().event(text);
      break;
    }
    case 0x05:
      if (adapter_ != Adapter::hercules && adapter_ != Adapter::none) page_ = r.al() & 7;
      break;
    case 0x0F:
      r.set_al(uint8_t(mode_));
      r.set_ah(mode_ == 0x13 ? 40 : 80);
      r.set_bh(uint8_t(page_));
      break;
    case 0x12:
      if (r.bl() != 0x10) break;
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
      uint8_t allowed = uint8_t(0x28 | ((herc_config_ & 1) ? 0x02 : 0) |
                                ((herc_config_ & 2) ? 0x80 : 0));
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
      v.kind = View::mono;
      v.width = crtc_[1] ? crtc_[1] * 16 : 640;
      v.height = crtc_[6] ? crtc_[6] * 4 : 400;
      if (v.width > 720) v.width = 720;
      if (v.height > 400) v.height = 400;
      v.offset = (herc_mode_ & 0x80) ? 0x8000 : 0;
    }
    return v;
  }
  switch (mode_) {
    case 0x12:
      v.kind = View::planar, v.width = 640, v.height = 480;
      break;
    case 0x10:
      v.kind = View::planar, v.width = 640, v.height = 350, v.offset = uint32_t(page_ & 1) * 0x8000;
      break;
    case 0x13:
      v.kind = View::linear, v.width = 320, v.height = 200;
      break;
    default:
      break;
  }
  return v;
}

void int10(Regs& r) { current().video().int10(r); }
uint8_t inportb(uint16_t port) { return current().video().in(port); }
void outportb(uint16_t port, uint8_t v) { current().video().out(port, v); }
uint8_t* vram_plane(int k) { return current().video().plane(k); }
uint8_t* vram_mono() { return current().video().mono(); }
uint8_t* vram_linear() { return current().video().linear(); }

static uint32_t linear_address(uint16_t seg, uint16_t off) {
  return (uint32_t(seg) * 16 + off) & 0xFFFFF;
}
uint8_t peekb(uint16_t seg, uint16_t off) { return current().memory()[linear_address(seg, off)]; }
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
