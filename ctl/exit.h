#pragma once
// inkctl's exit statuses, and the failure a command ends with: a stable word for scripts, a
// sentence for people, the status it exits with.
#include <string>

namespace ctl {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;     // the printer did not answer as it should, or the answer
                                   // could not be written
constexpr int kExitUsage = 2;      // bad command line, value or machine settings
constexpr int kExitNoPrinter = 3;  // no port, or nothing answers on it
constexpr int kExitNotOurs = 4;    // a printer whose device ID is not the Color Tessavolen 2740's
constexpr int kExitNotReady = 5;   // the printer is there but not ready for the command, or it
                                   // did not answer within --timeout
constexpr int kExitBusy = 6;       // another program is using the printer

// check's statuses, those of monitoring plugins.
constexpr int kCheckOk = 0, kCheckWarning = 1, kCheckCritical = 2, kCheckUnknown = 3;

struct Failure {
  int exit = kExitOk;
  std::string kind;  // "no-printer", "not-our-printer", "not-ready", "busy", "timeout", ...
  std::string message;
};

}  // namespace ctl
