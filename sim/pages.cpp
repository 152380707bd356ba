#include "sim/pages.h"

#include <cstdio>

namespace sim {
namespace {

const char* symbol_label(uint16_t code) {
  for (const SymbolSet& s : kSymbolSets)
    if (s.own_code == code) return s.label;
  return kSymbolSets[0].label;
}

const char* cartridge_name(Cartridge c) {
  switch (c) {
    case Cartridge::black:
      return "black";
    case Cartridge::colour:
      return "colour";
    case Cartridge::none:
      break;
  }
  return "none";
}

void line(std::string& out, const char* fmt, auto... args) {
  if constexpr (sizeof...(args) == 0) {
    out += fmt;
  } else {
    char buf[160];
    std::snprintf(buf, sizeof buf, fmt, args...);
    out += buf;
  }
  out += '\n';
}

}  // namespace

std::string self_test_page(const PrinterSettings& s, const Conditions& c, std::string_view id) {
  std::string out;
  line(out, "Orvenna Color Tessavolen 2740 - Self Test");
  line(out, "=========================================");
  line(out, "Firmware        2740-B.14");
  line(out, "Device ID       %.*s", static_cast<int>(id.size() > 120 ? 120 : id.size()), id.data());
  line(out, "Cartridge       %s", cartridge_name(c.cartridge));
  line(out, "Ink levels      K %u  C %u  M %u  Y %u", c.ink[0], c.ink[1], c.ink[2], c.ink[3]);
  line(out, "Print quality   %s", s.quality == 1 ? "Draft" : "LQ");
  line(out, "Bidirectional   %s", s.direction == 0 ? "On" : "Off");
  line(out, "Paper code      %02X", s.paper);
  line(out, "Top margin code %02X", s.tof);
  line(out, "Transparency    %s", s.transparency ? "Yes" : "No");
  line(out, "Font            typeface %04X, pitch %u", s.typeface, s.pitch);
  line(out, "Orientation     %s", s.orientation ? "Landscape" : "Portrait");
  line(out, "Autowrap        %s", s.autowrap ? "On" : "Off");
  line(out, "CR definition   %s", s.crdef ? "CR=CR+LF" : "CR=CR");
  line(out, "Lines per page  %u", s.lines);
  line(out, "Symbol set      %s", symbol_label(s.symbol_set));
  line(out, "Ink saver       black %u, colour %u", s.inksaver_mono, s.inksaver_colour);
  line(out, "Alignment       black No. %u, colour No. %u", s.pattern_black, s.pattern_colour);
  line(out, "");
  line(out, "Nozzle check");
  for (const char* ink : {"K", "C", "M", "Y"}) {
    if (c.cartridge == Cartridge::black && *ink != 'K') continue;
    if (c.cartridge == Cartridge::colour && *ink == 'K') continue;
    line(out, "  %s  ||||||||||||||||||||||||||||||||||||||||||||||||", ink);
  }
  if (c.cartridge == Cartridge::none) line(out, "  (no cartridge installed)");
  line(out, "");
  line(out, "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789");
  out += '\f';
  return out;
}

// Five patterns; in each the return pass is printed with its own offset from the forward pass,
// and the user picks the one whose lines meet.
std::string alignment_page(bool colour) {
  std::string out;
  line(out, "Bidirectional alignment - %s cartridge", colour ? "colour" : "black");
  line(out, "");
  for (int n = 1; n <= 5; ++n) {
    const int shift = n - 3;
    std::string forward, back;
    for (int i = 0; i < 12; ++i) forward += "|   ";
    back.assign(static_cast<size_t>(2 + shift), ' ');
    for (int i = 0; i < 12; ++i) back += "|   ";
    line(out, "No. %d", n);
    line(out, "  %s", forward.c_str());
    line(out, "%s", back.c_str());
    line(out, "");
  }
  out += '\f';
  return out;
}

}  // namespace sim
