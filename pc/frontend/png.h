#pragma once
// Screenshots as PNG files.
#include <string>

#include "pc/frontend/scanout.h"

namespace pc {

// Writes the frame as an 8-bit RGB PNG. false and *error when the file cannot be written.
bool write_png(const std::string& path, const Frame& frame, std::string* error);

}  // namespace pc
