// The C run time's handle calls: open, close and the duplication that redirects a standard
// handle, on interrupt 21h.
#include "pc/dos/crt.h"

namespace pc::crt {

namespace {

Regs call(uint16_t ax, uint16_t bx = 0, const char* name = nullptr, uint16_t cx = 0) {
  Regs r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  int21(r, const_cast<char*>(name));
  return r;
}

bool valid_handle(int h) {
  return h >= 0 && h < 0xFFFF;
}

}  // namespace

int open(const char* dospath, int flags) {
  if (!dospath) return -1;
  int access = flags & 0x03;
  if (access > kOReadWrite) return -1;
  Regs r;
  if (!(flags & kOTrunc)) {
    r = call(uint16_t(0x3D00 | access), 0, dospath);
    if (!r.cf) return r.ax;
    if (!(flags & kOCreate) || r.ax != 0x02) return -1;
  } else if (!(flags & kOCreate)) {
    r = call(uint16_t(0x3D00 | access), 0, dospath);  // truncating needs the file to exist
    if (r.cf) return -1;
    call(0x3E00, r.ax);
  }
  r = call(0x3C00, 0, dospath);  // made, or cut to nothing, open for reading and writing
  return r.cf ? -1 : r.ax;
}

int close(int handle) {
  if (!valid_handle(handle)) return -1;
  return call(0x3E00, uint16_t(handle)).cf ? -1 : 0;
}

int dup(int handle) {
  if (!valid_handle(handle)) return -1;
  Regs r = call(0x4500, uint16_t(handle));
  return r.cf ? -1 : r.ax;
}

int dup2(int handle, int target) {
  if (!valid_handle(handle) || !valid_handle(target)) return -1;
  return call(0x4600, uint16_t(handle), nullptr, uint16_t(target)).cf ? -1 : 0;
}

}  // namespace pc::crt
