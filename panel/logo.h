// The maker's logo: an uncompressed 4-bit bitmap beside the program, drawn in the screen's own
// colour indexes.
#pragma once

namespace panel {

// Draws the bitmap with its left edge at start_x and its bottom row at end_y. Returns 0 when it
// was drawn, -1 when the file is missing or ends inside its headers. Pixels the file lacks are
// left as the screen had them.
int disp_logo(int start_x, int end_y, const char* logo_file);

}  // namespace panel
