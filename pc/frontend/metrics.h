#pragma once
// The printer's status as Prometheus metrics, in the text exposition format (version 0.0.4),
// for a front-end's /metrics. Written here rather than with a client library: the status board
// already is the snapshot, so each scrape is a few lines made from it, and a library's
// long-lived registry would have to drop the old status and cartridge series at every change.
#include <string>
#include <string_view>

#include "pc/status_board.h"

namespace pc {

// The media type a scrape is answered with.
inline constexpr char kMetricsType[] = "text/plain; version=0.0.4; charset=utf-8";

std::string metrics_text(const PrinterStatus& s);

// A label value as the format writes it between its quotes: backslash, double quote and line
// feed escaped. The text is taken to be UTF-8 already (the board's is).
std::string label_value(std::string_view text);

}  // namespace pc
