#pragma once
// A stand-in user for targets that run one of the programs' modal screens: each time the screen
// polls and finds nothing to do, the next event of the input happens (a key, a click, a word
// for the simulated printer). Once the input is used up, `at_end` runs at each poll (it presses
// Esc, or puts the printer right), so that every screen comes to its end.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fuzz/machine.h"
#include "pc/frontend/frontend.h"
#include "pc/keyboard.h"
#include "pc/lpt/lpt.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/services.h"
#include "toolkit/input/mouse.h"

namespace fuzz_support {

// The keys a user presses at such a screen (BIOS words): the arrows and pages, Home and End,
// Esc, Enter, Tab, F1 and F2, Backspace, a blank and a few letters; Alt-X, which ends the
// program, is left out.
constexpr uint16_t kScreenKeys[] = {0x4800, 0x5000, 0x4900, 0x5100, 0x4700, 0x4F00, 0x011B, 0x1C0D,
                                    0x0F09, 0x3B00, 0x3C00, 0x0E08, 0x3920, 0x4B00, 0x4D00, 0x1970,
                                    0x1950, 0x2064, 0x1769, 0x1F73, 0x2E63, 0x2D78, 0x1E61, 0x011B};
constexpr uint16_t kEsc = 0x011B;

struct Event {
  enum Kind { key, click, printer } kind = key;
  uint16_t word = 0;  // key
  int x = 0, y = 0, button = 0;
  std::string words;  // for the printer
};

class Feeder final : public pc::Frontend {
 public:
  void pump(pc::Machine&) override {}
  void idle(pc::Machine& m, unsigned) override {
    if (next < events.size()) {
      const Event& e = events[next++];
      if (e.kind == Event::key) {
        m.keyboard().push(e.word);
        if (e.word == kEsc) ++escapes;
      } else if (e.kind == Event::click) {
        m.mouse().host_motion(e.x, e.y);
        m.mouse().host_button(e.button, true);
        m.mouse().host_button(e.button, false);
      } else {
        std::string reply;
        m.lpt().control(e.words, &reply);
      }
      return;
    }
    if (at_end) at_end(m);
  }
  void tone(unsigned, unsigned) override {}
  void finish(pc::Machine&, int) override {}

  // An input's events and its end; an empty list and no end let the input's memory go.
  void start(std::vector<Event> list, std::function<void(pc::Machine&)> end) {
    events = std::move(list);
    next = 0;
    escapes = 0;
    at_end = std::move(end);
  }

  std::vector<Event> events;
  size_t next = 0;
  int escapes = 0;  // Esc keys pressed
  std::function<void(pc::Machine&)> at_end;
};

// The planes of display memory, for comparisons before and after.
inline std::vector<uint8_t> planes() {
  std::vector<uint8_t> v;
  v.reserve(4 * 38400);
  for (int k = 0; k < 4; ++k) v.insert(v.end(), pc::vram_plane(k), pc::vram_plane(k) + 38400);
  return v;
}

// The pixels of a and b agree outside (inside = false) or inside the rectangle x1..x2, y1..y2.
FUZZ_HELPER inline bool same_pixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                                    int x1, int y1, int x2, int y2, bool inside) {
  uint8_t in_row[80];  // the pixels of each byte of a row that lie inside x1..x2
  for (int byte = 0; byte < 80; ++byte) {
    in_row[byte] = 0;
    for (int bit = 0; bit < 8; ++bit)
      if (byte * 8 + bit >= x1 && byte * 8 + bit <= x2) in_row[byte] |= uint8_t(0x80 >> bit);
  }
  const uint8_t *pa = a.data(), *pb = b.data();
  for (int k = 0; k < 4; ++k)
    for (int y = 0; y < 480; ++y, pa += 80, pb += 80) {
      if (y < y1 || y > y2) {
        if (!inside && std::memcmp(pa, pb, 80) != 0) return false;
        continue;
      }
      for (int byte = 0; byte < 80; ++byte) {
        const uint8_t mask = inside ? in_row[byte] : uint8_t(~in_row[byte]);
        if (mask && ((pa[byte] ^ pb[byte]) & mask)) return false;
      }
    }
  return true;
}

// The pointer back to its corner, delivered, and no event left for the program.
inline void park_pointer(pc::Machine& m) {
  m.mouse().host_motion(620, 470);
  m.interrupt_point();
  tk::meq_clrallevn();
}

}  // namespace fuzz_support
