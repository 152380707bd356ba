#pragma once
// The display adapter: its display memories, the BIOS video service and the few ports the
// toolkit probes, answering as the configured card would.
#include <array>
#include <cstdint>
#include <memory>

#include "pc/services.h"
#include "pc/settings.h"

namespace pc {

class Machine;

enum class Adapter { vga, ega, ega64, egamono, hercules, none };

class Video {
 public:
  Video(Machine& m, const Settings& s);
  Adapter adapter() const { return adapter_; }

  void int10(Regs& r);
  uint8_t in(uint16_t port);
  void out(uint16_t port, uint8_t v);

  uint8_t* plane(int k) { return planes_[k & 3].get(); }
  uint8_t* mono();  // B000:0 in the machine's low memory
  uint8_t* linear() { return linear_.get(); }

  // What the card shows now, for the scan-out.
  struct View {
    enum Kind { text, planar, mono, linear } kind = text;
    int width = 0, height = 0;
    int stride = 0;       // bytes from one display line to the next (mono: within a bank)
    uint32_t offset = 0;  // first displayed byte in the plane / mono / linear memory
  };
  View view() const;
  int bios_mode() const { return mode_; }
  // Bumped by every mode set; a front-end resizes when it changes.
  unsigned mode_serial() const { return mode_serial_; }

 private:
  void set_mode(int mode, bool clear);
  void update_bios_data();
  int pages() const;

  Machine& m_;
  Adapter adapter_;
  std::array<std::unique_ptr<uint8_t[]>, 4> planes_;
  std::unique_ptr<uint8_t[]> linear_;
  int mode_ = 3;
  int page_ = 0;
  unsigned mode_serial_ = 0;
  uint8_t herc_mode_ = 0;    // 3B8h
  uint8_t herc_config_ = 0;  // 3BFh
  uint8_t crtc_index_ = 0;
  std::array<uint8_t, 18> crtc_{};
  unsigned status_reads_ = 0;
};

}  // namespace pc
