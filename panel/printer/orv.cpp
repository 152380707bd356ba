// Windows transport: the channel operations as far calls of the printer-port virtual device's API
// entry point (function in DX; AX count, DX status and carry on return).
#include <cstring>

#include "panel/printer/bidi.h"
#include "pc/services.h"

namespace panel {

namespace {

enum : uint16_t {
  kOrvConnect = 13,
  kOrvWrite = 14,
  kOrvRead = 15,
  kOrvDeviceID = 16,
  kOrvRelease = 17
};

int port_number(const char* name) {
  static const char* const kNames[3] = {"BIDI1", "BIDI2", "BIDI3"};
  for (int i = 0; i < 3; ++i)
    if (std::strcmp(name, kNames[i]) == 0) return i + 1;
  return 0;
}

// One data transfer; the device's count is never taken above what was asked for.
int16_t transfer(int16_t handle, uint8_t* data, int16_t count, uint16_t* status, uint16_t fn,
                 bool* carry = nullptr) {
  *status = kBidiFail;
  if (handle == 0) return 0;
  if (count < 0) count = 0;
  pc::Regs r;
  r.ax = uint16_t(count);
  r.cx = uint16_t(handle - 1);
  r.dx = fn;
  pc::callfar(lpfnOrv01.seg, lpfnOrv01.off, r, data);
  *status = r.dx;
  if (carry) *carry = r.cf;
  return int16_t(r.ax > uint16_t(count) ? count : r.ax);
}

}  // namespace

int16_t OrvConnect(const char* name, uint16_t* status) {
  uint16_t timeouts = *status;
  *status = kBidiFail;
  int n = port_number(name);
  if (n == 0) return 0;
  FarProc orv = device_entry(0x302F);
  FarProc vpicd = device_entry(0x0003);
  if (orv.null() || vpicd.null()) return 0;
  lpfnOrv01 = orv;
  lpfnVPICD = vpicd;
  pc::Regs r;
  r.ax = 0;
  r.bx = uint16_t(timeouts >> 8);
  r.di = uint16_t(timeouts & 0xFF);
  r.cx = uint16_t(n - 1);
  r.dx = kOrvConnect;
  pc::callfar(lpfnOrv01.seg, lpfnOrv01.off, r);
  *status = r.dx;
  return r.cf ? 0 : int16_t(n);
}

int16_t OrvWrite(int16_t handle, uint8_t* data, int16_t count, uint16_t* status) {
  return transfer(handle, data, count, status, kOrvWrite);
}

int16_t OrvRead(int16_t handle, uint8_t* data, int16_t max, uint16_t* status) {
  return transfer(handle, data, max, status, kOrvRead);
}

int16_t OrvReadDeviceID(int16_t handle, uint8_t* data, int16_t max, uint16_t* status) {
  return transfer(handle, data, max, status, kOrvDeviceID);
}

int16_t OrvWriteRead(int16_t handle, uint8_t* data, int16_t count, uint16_t* status) {
  bool carry = false;
  int16_t n = transfer(handle, data, count, status, kOrvWrite, &carry);
  if (handle == 0 || carry) return n;
  return transfer(handle, data, count, status, kOrvRead);
}

int16_t OrvRelease(int16_t handle, uint16_t* status) {
  *status = kBidiFail;
  if (handle == 0) return 0;
  pc::Regs r;
  r.cx = uint16_t(handle - 1);
  r.dx = kOrvRelease;
  pc::callfar(lpfnOrv01.seg, lpfnOrv01.off, r);
  *status = r.dx;
  return r.cf ? 0 : 1;
}

}  // namespace panel
