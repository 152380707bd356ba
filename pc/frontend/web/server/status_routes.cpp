// The status routes join the server here: the server's object files are linked whole, so their
// registration runs wherever the server is.
#include "pc/frontend/web/status_answers.h"

namespace pc::web {

namespace {
const bool kStatusRoute =
    add_http_route(kStatusPath, [] { return status_answer(served_status()); });
const bool kMetricsRoute =
    add_http_route(kMetricsPath, [] { return metrics_answer(served_status()); });
}  // namespace

}  // namespace pc::web
