#pragma once
// Whether what the display adapter shows changed since the last look: display memory compared
// with a copy of what was last seen, which costs far less than a scan-out, so that a front-end
// scans out and shows only frames that changed.
#include <cstdint>
#include <vector>

#include "pc/video.h"

namespace pc {

class Machine;

class DisplayWatch {
 public:
  // True when the picture differs from the copy taken at the last call (a mode set or a new
  // start address counts as a change); the copy is then renewed.
  bool changed(Machine& m);

 private:
  std::vector<uint8_t> shadow_;
  Video::View::Kind kind_ = Video::View::text;
  uint32_t offset_ = 0;
  unsigned serial_ = ~0u;
};

}  // namespace pc
