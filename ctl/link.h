#pragma once
// inkctl's hold on the panel's printer link: the reverse channel on the chosen port, the panel's
// own start-up detection and status poll, and what their results mean for a command line.
#include <string>

#include "ctl/exit.h"

namespace ctl {

// Readies port lpt (1-3): the reverse-channel devices (inkctl needs no PORTLINK.SYS line on a
// drive), LPT and the channel's device name. The poll shows nothing on a screen.
void attach(int lpt);

// Runs the panel's start-up detection and sets STATUS as the panel does. False and *failure
// when the printer cannot serve a command. With watching, a port whose printer is there but not
// ready, busy or unknown is no failure: the poll takes over, as after Ignore in the panel.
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

// The status text of STATUS, trimmed ("Printer is Ready").
std::string status_text();

// A text of the panel's, trimmed of the blanks that pad it on the screen.
std::string trimmed(const char* text);

}  // namespace ctl
