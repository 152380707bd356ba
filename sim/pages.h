#pragma once
// The pages the printer prints by itself: the self-test page and the alignment patterns.
#include <string>
#include <string_view>

#include "sim/state.h"

namespace sim {

std::string self_test_page(const PrinterSettings& s, const Conditions& c, std::string_view id);
std::string alignment_page(bool colour);

}  // namespace sim
