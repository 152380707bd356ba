// Channel operations: the Windows-or-DOS choice at connect, and the DOS transport over the
// PORTLINK.SYS character devices.
#include "panel/printer/bidi.h"

#include <cstring>

#include "pc/services.h"

namespace panel {

char port[6] = "";
int16_t nHandle = 0;
int16_t nBytes = 0;
uint16_t nError = 0;
uint8_t buffer[200] = {};
FarProc lpfnOrv01;
FarProc lpfnVPICD;

FarProc device_entry(uint16_t device) {
  pc::Regs r;
  r.ax = 0x1684;
  r.bx = device;
  pc::int2f(r);
  return FarProc{r.es, r.di};
}

namespace {

constexpr int16_t kLastStdHandle = 4;  // handles 0-4 are the standard streams, never a device

bool windows() {
  return !lpfnOrv01.null();
}

// True when the multiplexer names a 386-enhanced Windows with the printer-port device loaded.
bool windows_transport_present() {
  pc::Regs r;
  r.ax = 0x4680;
  pc::int2f(r);
  if (r.ax == 0) return false;  // Windows in real or standard mode
  r = pc::Regs{};
  r.ax = 0x1600;
  pc::int2f(r);
  if (r.al() == 0x00 || r.al() == 0x80) return false;
  FarProc vpicd = device_entry(0x0003);
  if (vpicd.null()) return false;
  lpfnVPICD = vpicd;
  FarProc orv = device_entry(0x302F);
  if (orv.null()) return false;
  lpfnOrv01 = orv;
  return true;
}

uint16_t word_of(const uint8_t b[2]) {
  return uint16_t(b[0] | (b[1] << 8));
}

// Receives the 2-byte status of the device into *status; false when the call fails.
bool receive_status(int16_t handle, uint16_t* status) {
  uint8_t st[2] = {0, 0};
  uint16_t w = 2;
  if (!Int21(0x4402, uint16_t(handle), &w, st)) return false;
  *status = word_of(st);
  return true;
}

void close_handle(int16_t handle) {
  uint16_t w = 0;
  Int21(0x3E00, uint16_t(handle), &w, nullptr);
}

int16_t dos_connect(const char* name, uint16_t* status) {
  // The time-outs travel in the status word; take them before it is overwritten.
  uint16_t first = uint16_t(18 * (*status >> 8));
  uint16_t second = uint16_t(18 * (*status & 0xFF));
  uint16_t w = 0;
  if (!Int21(0x3D02, 0, &w, const_cast<char*>(name))) {
    *status = kBidiFail;
    return 0;
  }
  int16_t handle = int16_t(w);

  bool ok = true;
  pc::Regs r;
  r.ax = 0x4400;
  r.bx = uint16_t(handle);
  pc::int21(r);
  ok = !r.cf;
  if (ok) {
    uint16_t info = uint16_t((r.dx & 0x00FF) | 0x20);  // DH cleared, raw mode
    r = pc::Regs{};
    r.ax = 0x4401;
    r.bx = uint16_t(handle);
    r.dx = info;
    pc::int21(r);
    ok = !r.cf;
  }
  if (ok) ok = receive_status(handle, status);
  if (ok) {
    uint8_t ctl[6] = {
        0, 0, uint8_t(first), uint8_t(first >> 8), uint8_t(second), uint8_t(second >> 8)};
    w = 6;
    ok = Int21(0x4403, uint16_t(handle), &w, ctl) != 0;
  }
  if (!ok) {
    close_handle(handle);  // repeated failing connects must not use up DOS handles
    *status = kBidiFail;
    return 0;
  }
  return handle;
}

int16_t dos_transfer(int16_t handle, uint8_t* data, int16_t count, uint16_t* status,
                     uint8_t dos_function, uint16_t code) {
  if (handle <= kLastStdHandle) {
    *status = kBidiFail;
    return 0;
  }
  return BiDiFunction(handle, data, count, status, dos_function, code);
}

// A read that found nothing is followed by an empty write; the caller keeps the read's status.
int16_t dos_read(int16_t handle, uint8_t* data, int16_t max, uint16_t* status, uint16_t code) {
  int16_t n = dos_transfer(handle, data, max, status, 0x3F, code);
  if (n == 0 && handle > kLastStdHandle) {
    uint16_t scratch = 0;
    uint8_t none = 0;
    BiDiFunction(handle, &none, 0, &scratch, 0x40, 0);
  }
  return n;
}

}  // namespace

uint16_t Int21(uint16_t ax, uint16_t bx, uint16_t* word, void* data) {
  pc::Regs r;
  r.ax = ax;
  r.bx = bx;
  r.cx = *word;
  pc::int21(r, data);
  *word = r.ax;
  return r.cf ? 0 : 0xFFFF;
}

int16_t BiDiFunction(int16_t handle, uint8_t* data, int16_t count, uint16_t* status,
                     uint8_t dos_function, uint16_t code) {
  if (count < 0) count = 0;
  uint8_t fn[2] = {uint8_t(code), uint8_t(code >> 8)};
  uint16_t w = 2;
  if (!Int21(0x4403, uint16_t(handle), &w, fn)) {
    *status = kBidiFail;
    return 0;
  }
  w = uint16_t(count);
  if (!Int21(uint16_t(dos_function << 8), uint16_t(handle), &w, data)) {
    *status = kBidiFail;
    return 0;
  }
  // Never report more than was asked for: callers index buffer by the count.
  int16_t moved = int16_t(w > uint16_t(count) ? count : w);
  if (!receive_status(handle, status)) {
    *status = kBidiFail;
    return 0;
  }
  return moved;
}

int16_t _BiDiConnect(const char* name, uint16_t* status) {
  if (windows_transport_present()) return OrvConnect(name, status);
  return dos_connect(name, status);
}

int16_t _BiDiWrite(int16_t handle, uint8_t* data, int16_t count, uint16_t* status) {
  if (windows()) return OrvWrite(handle, data, count, status);
  return dos_transfer(handle, data, count, status, 0x40, 0);
}

int16_t _BiDiRead(int16_t handle, uint8_t* data, int16_t max, uint16_t* status) {
  if (windows()) return OrvRead(handle, data, max, status);
  return dos_read(handle, data, max, status, 0);
}

int16_t _BiDiReadDeviceID(int16_t handle, uint8_t* data, int16_t max, uint16_t* status) {
  if (windows()) return OrvReadDeviceID(handle, data, max, status);
  return dos_read(handle, data, max, status, 1);
}

int16_t _BiDiWriteRead(int16_t handle, uint8_t* data, int16_t count, uint16_t* status) {
  if (windows()) return OrvWriteRead(handle, data, count, status);
  return dos_transfer(handle, data, count, status, 0x40, 1);
}

int16_t _BiDiRelease(int16_t handle, uint16_t* status) {
  if (windows()) return OrvRelease(handle, status);
  if (handle <= kLastStdHandle) {
    *status = kBidiFail;
    return 0;
  }
  *status = 0;
  uint16_t w = 0;
  if (!Int21(0x3E00, uint16_t(handle), &w, nullptr)) {
    *status = kBidiFail;
    return 0;
  }
  return 1;
}

void reset_channel() {
  std::memset(port, 0, sizeof port);
  nHandle = 0;
  nBytes = 0;
  nError = 0;
  std::memset(buffer, 0, sizeof buffer);
  lpfnOrv01 = FarProc{};
  lpfnVPICD = FarProc{};
}

}  // namespace panel
