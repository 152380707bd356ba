#pragma once
// The web front-end's status routes: /api/status, the program's status object as
// `inkctl status --json` prints it, and /metrics, the same status as Prometheus text. Both
// answer from the status board of the program the process runs, and 503 before it posted.
#include <optional>

#include "pc/frontend/web/routes.h"
#include "pc/status_board.h"

namespace pc::web {

inline constexpr char kStatusPath[] = "/api/status";
inline constexpr char kMetricsPath[] = "/metrics";

HttpAnswer status_answer(const std::optional<PrinterStatus>& s);
HttpAnswer metrics_answer(const std::optional<PrinterStatus>& s);

}  // namespace pc::web
