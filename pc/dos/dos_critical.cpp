// Critical errors, interrupt 24h: a drive whose host folder has gone (a drive with no disk in it)
// is not ready, and DOS asks the installed handler whether to retry, fail or abort the call.
#include <sys/stat.h>

#include <string>

#include "pc/clock.h"
#include "pc/dos/crt.h"
#include "pc/dos/dos_impl.h"
#include "pc/machine.h"
#include "pc/runtime.h"
#include "pc/trace.h"

namespace pc {

namespace {

enum Answer { kIgnore = 0, kRetry = 1, kAbort = 2, kFail = 3 };
constexpr int kNotReady = 2;        // the handler's error code for a drive not ready
constexpr int kRetries = 60;        // a drive that stays away fails the call after 30 s
constexpr unsigned kRetryMs = 500;  // what a floppy drive takes to look again
constexpr int kAbortStatus = 1;

char up(char c) {
  return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// A name that stands for a registered device needs no drive.
// The drive whose medium the call needs, or 0; *write tells whether the call writes to it.
char drive_of_call(const Dos::Impl& d, const Regs& r, const void* dsdx, bool* write) {
  *write = false;
  switch (r.ah()) {
    case 0x36:
      return r.dl() == 0 ? d.cur : r.dl() <= 26 ? char('A' + r.dl() - 1) : 0;
    case 0x39:
    case 0x3A:
    case 0x3C:
    case 0x41:
    case 0x56:
      *write = true;
      break;
    case 0x3D:
      *write = (r.al() & 0x07) != 0;
      break;
    case 0x43:
      *write = r.al() == 0x01;
      break;
    case 0x3B:
    case 0x4B:
    case 0x4E:
      break;
    default:
      return 0;
  }
  const char* p = static_cast<const char*>(dsdx);
  if (!p || !device_named(d, p).empty()) return 0;
  return (p[0] && p[1] == ':') ? up(p[0]) : d.cur;
}

bool ready(const DosDrive& drive) {
  struct stat st;
  return ::stat(drive.folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int ask(Dos::Impl& d, char letter, bool write) {
  if (!d.critical) return kFail;
  d.critical_answer = -1;
  int ax = (letter - 'A') | (write ? 0x0100 : 0);
  int answer = d.critical(kNotReady, ax, 0, 0);
  if (d.critical_answer >= 0) answer = d.critical_answer;
  d.critical_answer = -1;
  return answer;
}

}  // namespace

bool dos_drive_ready(Dos::Impl& d, Regs& r, const void* dsdx) {
  bool write = false;
  char letter = drive_of_call(d, r, dsdx, &write);
  const DosDrive* drive = letter ? d.drive(letter) : nullptr;
  if (!drive) return true;  // no drive is a plain error of the call itself
  for (int attempt = 0; !ready(*drive); ++attempt) {
    int answer = ask(d, letter, write);
    static const char* const kWords[] = {"ignore", "retry", "abort", "fail"};
    const char* word = answer >= 0 && answer <= 3 ? kWords[answer] : "fail";
    d.m.trace().event(std::string("critical ") + letter + ": not-ready " + word);
    if (answer == kAbort) d.m.runtime().exit(kAbortStatus);
    if (answer == kRetry && attempt < kRetries) {
      d.m.clock().delay(kRetryMs);
      continue;
    }
    if (r.ah() == 0x36) {
      r.ax = 0xFFFF;  // free space reports a drive it cannot read as invalid
    } else {
      r.cf = true;
      r.ax = kErrNotReady;
    }
    return false;
  }
  return true;
}

CriticalHandler set_int24(CriticalHandler h) {
  Dos::Impl& d = current().dos().impl();
  CriticalHandler old = d.critical;
  d.critical = h;
  return old;
}

namespace crt {

void harderr(CriticalHandler handler) {
  set_int24(handler);
}

void hardresume(int answer) {
  current().dos().impl().critical_answer = answer;
}

}  // namespace crt

}  // namespace pc
