#pragma once
// Screenshots as PNG files.
#include <string>

#include "pc/frontend/scanout.h"

namespace pc {

// Writes the frame as an 8-bit RGB PNG. false and *error when the file cannot be written.
bool write_png(const std::string& path, const Frame& frame, std::string* error);
// Reads a PNG into a frame (0x00RRGGBB pixels); false when it cannot.
bool read_png(const std::string& path, Frame* frame);

}  // namespace pc
