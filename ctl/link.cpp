// Detection and polling through the panel's own functions; only the meaning of their results on a
// command line is inkctl's.
#include "ctl/link.h"

#include <cstdio>

#include "panel/panel.h"
#include "panel/printer/bidi.h"
#include "panel/printer/detect.h"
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

void show_nothing() {}

std::string port_name(int lpt) {
  return "LPT" + std::to_string(lpt);
}

// The two lines of a detection error as one sentence.
std::string error_lines(const char* const lines[2]) {
  return trimmed(lines[0]) + " " + trimmed(lines[1]);
}

}  // namespace

std::string trimmed(const char* text) {
  std::string s = text ? text : "";
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

void attach(int lpt) {
  pc::Machine& m = pc::current();
  if (!m.lpt().driver_loaded()) pc::add_bidi_devices(m);
  panel::LPT = int16_t(lpt);
  panel::set_port_name();
  panel::set_status_display(show_nothing);
}

Failure detection_failure(const Detection& d, int lpt) {
  const std::string on = port_name(lpt) + ": ";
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
      return {
          kExitNotOurs, "not-our-printer",
          on + error_lines(panel::MSG_Init_DeviceID_Err) + " It says: " + panel::device_id_text()};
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
    char text[64];
    std::snprintf(text, sizeof text, panel::MSG_Result_PortNotSupport, lpt);
    *failure = {kExitNoPrinter, "no-printer", text};
    return false;
  }
  Detection d;
  d.code = panel::detect_printer();
  panel::STATUS = int16_t(panel::detection_status(d.code));
  panel::start_time = panel::current_time = pc::time();
  if (d.code == 0) return true;
  // Whether "not ready" was a busy channel: the device ID query says so by its result.
  d.busy = d.code == panel::kInitPrinterErr && panel::check_deviceID() == panel::kExchangeBusy;
  d.id_empty = panel::device_id_text()[0] == '\0';
  if (auto endpoint = pc::current().lpt().endpoint(lpt)) d.problem = endpoint->link_problem();
  *failure = detection_failure(d, lpt);
  if (watching && d.code != panel::kInitDriverErr) return true;
  return false;
}

void poll_now() {
  panel::start_time = pc::time() - panel::Delay_time;
  panel::check_printer();
}

std::string status_text() {
  const int s = panel::STATUS;
  return s >= 0 && s < 16 ? trimmed(panel::MSG_Printer_Status[s]) : std::string("Unknown");
}

}  // namespace ctl
