// Pieces of a trace in the order a test expects them, and the order in which the panel looks for
// the printer again on a new port.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trace_order {

// Each piece found after the one before it.
inline ::testing::AssertionResult in_order(const std::string& trace,
                                           const std::vector<std::string>& pieces) {
  size_t pos = 0;
  for (const std::string& p : pieces) {
    pos = trace.find(p, pos);
    if (pos == std::string::npos)
      return ::testing::AssertionFailure() << "no \"" << p << "\" in its place in\n" << trace;
  }
  return ::testing::AssertionSuccess();
}

// The status-report selection, the device ID, the settings, the cartridge and the ink on BIDIn.
inline std::vector<std::string> new_port_detection(int n) {
  const std::string dev = std::string(" bidi").append(std::to_string(n));
  return {dev + " write a5 00 06 50 03 03 01 0f 0f\n", dev + " read 00 ",
          dev + " write a5 00 04 50 e0 e7 ee\n", dev + " write a5 00 03 50 04 0a\n",
          dev + " write a5 00 04 50 04 0c 00\n"};
}

}  // namespace trace_order
