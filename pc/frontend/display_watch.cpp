/*
 * Finds the memory behind the current view, as one to four parts of equal size, and compares it
 * with shadow_, where the parts lie end to end. Parts that differ are copied over, and the kind,
 * offset and mode serial are kept for the next call. A text view returns false and leaves all of
 * this untouched.
 */
#include "pc/frontend/display_watch.h"

#include <cstring>

#include "pc/machine.h"

namespace pc {

bool DisplayWatch::changed(Machine& m) {
  Video& v = m.video();
  Video::View view = v.view();
  size_t bytes = 0;
  const uint8_t* parts[4] = {};
  int nparts = 0;
  switch (view.kind) {
    case Video::View::planar:
      bytes = size_t(view.width / 8) * size_t(view.height);
      for (int k = 0; k < 4; ++k) parts[nparts++] = v.plane(k) + view.offset;
      break;
    case Video::View::mono:
      bytes = 0x8000;
      parts[nparts++] = v.mono() + view.offset;
      break;
    case Video::View::linear:
      bytes = size_t(view.width) * size_t(view.height);
      parts[nparts++] = v.linear();
      break;
    case Video::View::text:
      return false;
  }
  bool changed = view.kind != kind_ || view.offset != offset_ ||
                 shadow_.size() != bytes * size_t(nparts) || v.mode_serial() != serial_;
  shadow_.resize(bytes * size_t(nparts));
  for (int i = 0; i < nparts; ++i) {
    uint8_t* copy = shadow_.data() + size_t(i) * bytes;
    // Once changed is set, parts are copied without comparing, since a resized shadow_ holds no
    // usable picture.
    if (!changed && std::memcmp(copy, parts[i], bytes) == 0) continue;
    changed = true;
    std::memcpy(copy, parts[i], bytes);
  }
  kind_ = view.kind;
  offset_ = view.offset;
  serial_ = v.mode_serial();
  return changed;
}

}  // namespace pc
