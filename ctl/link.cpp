// Detection and polling through the panel's own functions; only the meaning of their results on a
// command line is inkctl's.
#include "ctl/link.h"

#include "ctl/deadline.h"
#include "panel/printer/bidi.h"
#include "panel/printer/detect.h"
#include "panel/printer/exchange.h"
#include "panel/printer/state.h"
#include "panel/printer/status.h"
#include "pc/dos/dos.h"
#include "pc/lpt/bidi.h"
#include "pc/lpt/endpoint.h"
#include "pc/lpt/lpt.h"
#include "pc/machine.h"
#include "pc/services.h"

namespace ctl {

namespace {

bool g_attached = false;
pc::Lpt::Description g_port;  // what stands behind the attached port

// The two lines of a detection error as one sentence.
std::string error_lines(const char* const lines[2]) {
  return trimmed(lines[0]) + " " + trimmed(lines[1]);
}

}  // namespace

void attach(int lpt) {
  pc::Machine& m = pc::current();
  if (!m.lpt().driver_loaded()) pc::add_bidi_devices(m);
  panel::LPT = int16_t(lpt);
  panel::set_port_name();
  g_port = m.lpt().describe(lpt);
  g_attached = true;
}

bool attached() {
  return g_attached;
}

void add_heading(panel::Report& r) {
  panel::add_port(r, panel::LPT, g_port.endpoint, g_port.simulated);
}

panel::Report heading() {
  panel::Report r;
  add_heading(r);
  return r;
}

panel::Report status_report() {
  return panel::status_report(panel::LPT, g_port.endpoint, g_port.simulated);
}

std::string endpoint_text() {
  return g_port.endpoint + (g_port.simulated ? " (simulated printer)" : "");
}

std::string on_port(const std::string& reason) {
  return "LPT" + std::to_string(panel::LPT) + ": " + reason;
}

std::string port_problem() {
  auto endpoint = pc::current().lpt().endpoint(panel::LPT);
  return endpoint ? endpoint->link_problem() : std::string();
}

Failure detection_failure(const Detection& d, int lpt) {
  const std::string on = "LPT" + std::to_string(lpt) + ": ";
  const std::string because = d.problem.empty() ? "" : " (" + d.problem + ")";
  switch (d.code) {
    case 0:
      return {};
    case panel::kInitPortErr:
      // The device and the system's reason say more than the panel's advice.
      return {kExitNoPrinter, "no-printer",
              on + (d.problem.empty() ? error_lines(panel::MSG_Init_Port_Err) : d.problem)};
    case panel::kInitDriverErr:
      return {kExitNoPrinter, "no-printer", on + "the reverse channel cannot be used." + because};
    case panel::kInitCommErr:
      return {kExitFailed, "no-reply", on + error_lines(panel::MSG_Init_Comm_Err) + because};
    case panel::kInitDeviceIdErr:
      if (d.id_empty) return {kExitNoPrinter, "no-printer", on + "no printer answers." + because};
      return {kExitNotOurs, "not-our-printer",
              on + error_lines(panel::MSG_Init_DeviceID_Err) +
                  " It says: " + panel::device_id_report_text()};
    case panel::kInitOfflineErr:
      return {kExitNotReady, "not-ready", on + error_lines(panel::MSG_Init_Offline_Err) + because};
    default:
      if (d.busy)
        return {kExitBusy, "busy",
                on + "the printer is busy: another program is using it" + because +
                    ". Try again later."};
      return {kExitNotReady, "not-ready", on + error_lines(panel::MSG_Init_Printer_Err) + because};
  }
}

bool detect(bool watching, Failure* failure) {
  const int lpt = panel::LPT;
  if (!panel::lpt_present(lpt)) {
    // An endpoint that could not be made says why, naming its device or daemon.
    *failure = {kExitNoPrinter, "no-printer",
                on_port(g_port.problem.empty()
                            ? "no such port on this PC (its endpoint is " + g_port.endpoint + ")"
                            : g_port.problem)};
    return false;
  }
  Detection d;
  d.code = panel::detect_printer();
  panel::start_time = panel::current_time = pc::time();
  if (cut_short()) {
    // Whatever code the detection left (0 for a step it did not try), it did not finish: a
    // communication error, which a watch's poll tries again at its growing interval.
    panel::STATUS = panel::kStatusComm;
    *failure = timeout_failure();
    return watching;
  }
  panel::STATUS = int16_t(panel::detection_status(d.code));
  if (d.code == 0) return true;
  // Whether "not ready" was a busy channel: the device ID query says so by its result.
  d.busy = d.code == panel::kInitPrinterErr && panel::check_deviceID() == panel::kExchangeBusy;
  d.id_empty = panel::device_id_report_text().empty();
  d.problem = port_problem();
  *failure = detection_failure(d, lpt);
  if (watching && d.code != panel::kInitDriverErr) return true;
  return false;
}

void poll_now() {
  panel::start_time = pc::time() - panel::Delay_time;
  panel::check_printer();
}

}  // namespace ctl
