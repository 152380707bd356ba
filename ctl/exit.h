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
constexpr int kExitNotReady = 5;   // the printer is there but not ready for the command
constexpr int kExitBusy = 6;       // another program is using the printer

struct Failure {
  int exit = kExitOk;
  std::string kind;  // "no-printer", "not-our-printer", "not-ready", "busy", ...
  std::string message;
};

}  // namespace ctl
