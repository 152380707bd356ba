// Saved screen regions: five numbered far-heap slots holding the background of a pop-up look
// (0 wait box, 1 current main button, 2 current menu row, 3 current list entry, 4 unused).
#pragma once

#include <cstdint>

namespace panel {

constexpr int kSlots = 5;

extern int32_t bufsize;  // size of the last image record allocated

// Saves (px1, py1)-(px2, py2) into slot num; ends the program with "Out of memory!" when the
// record cannot be had. A slot number outside 0-4 does nothing.
void Getimage(int px1, int py1, int px2, int py2, int num);
// Puts slot num back with its top-left corner at (px1, py1) and empties the slot.
void Putimage(int px1, int py1, int num);
// Empties slot num without drawing (a list whose background is redrawn anyway).
void release_image(int num);
// Empties every slot (program end).
void release_all_images();
bool slot_full(int num);

void reset_regions_for_tests();

}  // namespace panel
