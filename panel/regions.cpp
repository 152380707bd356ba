// The pop-up looks are drawn over a saved picture and removed by putting it back.
#include "panel/regions.h"

#include "panel/messages.h"

#include "pc/services.h"
#include "toolkit/display/image.h"
#include "toolkit/display/surface.h"

namespace panel {

int32_t bufsize = 0;

namespace {

void* slot[kSlots] = {};

bool valid(int num) {
  return num >= 0 && num < kSlots;
}

}  // namespace

void Getimage(int px1, int py1, int px2, int py2, int num) {
  if (!valid(num)) return;
  // Callers fill only empty slots; a stray refill must not leak the older picture.
  release_image(num);
  bufsize = tk::himagesize(px1, py1, px2, py2);
  void* p = bufsize > 0 ? pc::farmalloc(static_cast<uint32_t>(bufsize)) : nullptr;
  if (!p) tk::puterr(MSG_Out_Of_Memory, 1);
  slot[num] = p;
  tk::hgetimage(px1, py1, px2, py2, p);
}

void Putimage(int px1, int py1, int num) {
  if (!valid(num) || !slot[num]) return;
  tk::hputimage(px1, py1, slot[num]);
  release_image(num);
}

void release_image(int num) {
  if (!valid(num) || !slot[num]) return;
  pc::farfree(slot[num]);
  slot[num] = nullptr;
}

void release_all_images() {
  for (int k = 0; k < kSlots; ++k) release_image(k);
}

bool slot_full(int num) {
  return valid(num) && slot[num] != nullptr;
}

// Call while the machine that gave the slots is still current.
void reset_regions_for_tests() {
  release_all_images();
  bufsize = 0;
}

}  // namespace panel
