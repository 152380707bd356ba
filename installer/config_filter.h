#pragma once
// The driver update of CONFIG.SYS as a filter: every line that loads the parallel-port driver
// goes, wherever it stood, and one driver line comes in: at the end of a plain file, at the top
// of the [COMMON] section of a file with a [MENU] block, or in a new [COMMON] section at the end
// when such a file has none.
#include <span>
#include <string>
#include <string_view>

#include "installer/startup_lines.h"

namespace inst {

// Results of add_config when a write fails, by where it happens.
enum ConfigWriteFailed : int {
  kConfigFirstPass = 2,    // copying before a menu was found
  kConfigAtEnd = 3,        // the driver line (and a new [COMMON]) at the end
  kConfigCommon = 5,       // copying the [COMMON] line
  kConfigAfterCommon = 6,  // the driver line after [COMMON]
  kConfigBefore = 7,       // copying a line before [COMMON]
  kConfigAfter = 8,        // copying a line after [COMMON]
};

// "DEVICE=C:\QX2740\PORTLINK.SYS" and its line end.
std::string driver_line(std::string_view install_dir);

Filtered filter_config(std::span<const std::string> lines, std::string_view install_dir);

}  // namespace inst
