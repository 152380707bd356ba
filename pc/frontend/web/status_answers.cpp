#include "pc/frontend/web/status_answers.h"

#include "pc/frontend/metrics.h"

namespace pc::web {

namespace {
// The printer is still being detected (a silent one may take a minute): a scrape then counts as
// down, which is what it is.
constexpr int kNotYet = 503;
}  // namespace

HttpAnswer status_answer(const std::optional<PrinterStatus>& s) {
  if (!s)
    return {kNotYet, "application/json",
            "{\"error\":\"no-status\",\"message\":\"the printer has not been polled yet\"}\n"};
  return {200, "application/json", s->json + "\n"};
}

HttpAnswer metrics_answer(const std::optional<PrinterStatus>& s) {
  if (!s)
    return {kNotYet, "text/plain; charset=utf-8", "503: the printer has not been polled yet\n"};
  return {200, kMetricsType, metrics_text(*s)};
}

}  // namespace pc::web
