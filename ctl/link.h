#pragma once
// inkctl's hold on the panel's printer link: the reverse channel on the chosen port, the panel's
// own start-up detection and status poll, and what their results mean for a command line.
#include <string>

#include "ctl/exit.h"
#include "panel/printer/report.h"

namespace ctl {

using panel::status_text;
using panel::trimmed;

// Readies port lpt (1-3): the reverse-channel devices (inkctl needs no PORTLINK.SYS line on a
// drive), LPT and the channel's device name, and what stands behind the port. The poll shows
// nothing on a screen.
void attach(int lpt);
// Whether attach has run: from then on every report names the port and its endpoint.
bool attached();
// The fields every report begins with: the port, its endpoint, whether that is simulated.
panel::Report heading();
void add_heading(panel::Report& r);
// The status of the attached port's printer, as the panel publishes it too.
panel::Report status_report();
// The endpoint as a report's one-line form says it: "sim (simulated printer)".
std::string endpoint_text();

// A reason on the port: "LPT1: " and the reason.
std::string on_port(const std::string& reason);
// Why the port's endpoint could not reach the printer the last time, or "".
std::string port_problem();

// Runs the panel's start-up detection and sets STATUS as the panel does. False and *failure
// when the printer cannot serve a command. With watching, a port whose printer is there but not
// ready, busy, unknown or too slow to answer is no failure: the poll takes over, as after Ignore
// in the panel.
bool detect(bool watching, Failure* failure);

// What a failed detection found: its error code, and what says more than the code does.
struct Detection {
  int code = 0;
  bool busy = false;      // "not ready" was a channel another program holds
  bool id_empty = false;  // nothing answered the device ID query
  std::string problem;    // the port's endpoint on why it could not reach the printer, or ""
};
// What a detection error means on the command line.
Failure detection_failure(const Detection& d, int lpt);

// One status poll now, as the panel's loop makes one every 2 seconds.
void poll_now();

}  // namespace ctl
