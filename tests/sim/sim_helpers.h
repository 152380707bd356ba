#pragma once
// Exchanges with a simulated printer the way the panel's channel layer runs them.
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/printer.h"

namespace simtest {

using Bytes = std::vector<uint8_t>;

inline Bytes hex(const char* s) {
  Bytes b;
  unsigned v = 0;
  int digits = 0;
  for (; *s; ++s) {
    int d = *s >= '0' && *s <= '9'   ? *s - '0'
            : *s >= 'A' && *s <= 'F' ? *s - 'A' + 10
            : *s >= 'a' && *s <= 'f' ? *s - 'a' + 10
                                     : -1;
    if (d < 0) continue;
    v = v * 16 + static_cast<unsigned>(d);
    if (++digits == 2) {
      b.push_back(static_cast<uint8_t>(v));
      v = 0;
      digits = 0;
    }
  }
  return b;
}

inline Bytes read_all(sim::Printer& p, size_t max = 200) {
  Bytes b(max);
  int n = p.channel_read(b.data(), max);
  b.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return b;
}

// Open, drain what waits, write the request, read the reply within `tries` reads, close.
inline Bytes ask(sim::Printer& p, const Bytes& request, int tries = 10) {
  if (!p.channel_open()) return {};
  while (p.channel_status() == 0x8002 || p.channel_status() == 0x8004) read_all(p);
  Bytes reply;
  if (p.channel_write(request.data(), request.size()) == static_cast<int>(request.size())) {
    for (int i = 0; i < tries && reply.empty(); ++i) reply = read_all(p, 100);
  }
  p.channel_close();
  return reply;
}

// Everything waiting on the reverse channel.
inline Bytes drain(sim::Printer& p) {
  Bytes all;
  p.channel_open();
  for (Bytes b = read_all(p); !b.empty(); b = read_all(p))
    all.insert(all.end(), b.begin(), b.end());
  p.channel_close();
  return all;
}

inline void command(sim::Printer& p, const Bytes& bytes) {
  p.channel_open();
  p.channel_write(bytes.data(), bytes.size());
  p.channel_close();
}

inline void words(sim::Printer& p, const std::string& w) {
  std::string reply;
  if (!p.control(w, &reply)) throw std::runtime_error(w + ": " + reply);
}

inline uint8_t bios(sim::Printer& p) {
  return (p.status_register() & 0xF8) ^ 0x48;
}

inline const Bytes kOptions = hex("A5 00 04 50 E0 E7 EE");
inline const Bytes kCartridge = hex("A5 00 03 50 04 0A");
inline const Bytes kInk = hex("A5 00 04 50 04 0C 00");
inline const Bytes kSelect = hex("A5 00 06 50 03 03 01 0F 0F");

}  // namespace simtest
