#include "sim/replies.h"

namespace sim {
namespace {

constexpr uint8_t kStatusKind = 0x51;  // byte 3 of a status packet; the panel does not look at it

// A5, payload length high byte first, payload.
Bytes frame(std::initializer_list<uint8_t> payload) {
  Bytes b;
  b.reserve(3 + payload.size());
  b.push_back(0xA5);
  b.push_back(static_cast<uint8_t>(payload.size() >> 8));
  b.push_back(static_cast<uint8_t>(payload.size()));
  b.insert(b.end(), payload);
  return b;
}

uint8_t hi(uint16_t v) {
  return static_cast<uint8_t>(v >> 8);
}
uint8_t lo(uint16_t v) {
  return static_cast<uint8_t>(v);
}

}  // namespace

std::string default_device_id_text() {
  return "MFG:Orvenna;MDL:Color Tessavolen 2740;CMD:PCL,PJL,BIDI;CLS:PRINTER;"
         "DES:Orvenna Color Tessavolen 2740;";
}

Bytes device_id_bytes(const Conditions& c) {
  const std::string text = c.custom_id ? c.id_text : default_device_id_text();
  const size_t total = text.size() + 2;
  Bytes b;
  b.reserve(total);
  b.push_back(static_cast<uint8_t>(total >> 8));
  b.push_back(static_cast<uint8_t>(total));
  b.insert(b.end(), text.begin(), text.end());
  return b;
}

// Echo of the selection with an "accepted" byte.
Bytes selection_reply() {
  return frame({0x50, 0x03, 0x03, 0x01, 0x00});
}

// Byte 6 names the cartridge; the reply's length goes with it (11, 19 or 23 bytes).
Bytes cartridge_reply(Cartridge cartridge) {
  switch (cartridge) {
    case Cartridge::colour:
      return frame({0x50, 0x04, 0x0A, 0x01, 0x02, 0x03, 0x04, 0x00});
    case Cartridge::black:
      return frame({0x50, 0x04, 0x0A, 0x03, 0x01, 0x00, 0x00, 0x00, 0x26, 0x40, 0x00, 0x00, 0x00,
                    0x00, 0x00, 0x00});
    case Cartridge::none:
      break;
  }
  return frame({0x50, 0x04, 0x0A, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
}

// Four records of (ink id, 00, 00, level): black at byte 10, cyan, magenta, yellow at 14, 18, 22.
Bytes ink_reply(const uint8_t ink[4]) {
  return frame({0x50, 0x04,   0x0C, 0x00, 0x01, 0x00,   0x00, ink[0], 0x02, 0x00,
                0x00, ink[1], 0x03, 0x00, 0x00, ink[2], 0x04, 0x00,   0x00, ink[3]});
}

Bytes options_reply(const PrinterSettings& s) {
  return frame({0x50,
                0xE0,
                0xE7,
                0xEE,
                s.factory_region,
                0x00,
                s.quality,
                s.direction,
                s.paper,
                s.tof,
                s.transparency,
                s.pitch,
                hi(s.typeface),
                lo(s.typeface),
                s.orientation,
                s.autowrap,
                s.crdef,
                hi(s.symbol_set),
                lo(s.symbol_set),
                hi(s.lines),
                lo(s.lines),
                s.inksaver_mono,
                s.inksaver_colour});
}

// Status packets: FF at byte 4, flags at 5-7, an error byte at 8 when a flag is set.
Bytes restart_packet() {
  return frame({kStatusKind, 0xFF, 0x01, 0x00, 0x00});
}
Bytes ready_packet() {
  return frame({kStatusKind, 0xFF, 0x00, 0x00, 0x00});
}
Bytes jam_packet() {
  return frame({kStatusKind, 0xFF, 0x00, 0x02, 0x00, 0x00});
}
Bytes error_packet(uint8_t error) {
  return frame({kStatusKind, 0xFF, 0x00, 0x00, 0x01, error});
}

}  // namespace sim
