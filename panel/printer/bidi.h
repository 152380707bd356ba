#pragma once
// The panel's road to the printer's reverse channel: connect, write, read, read the device ID and
// release on one parallel port, each step leaving a 16-bit status word. Two transports: the DOS
// devices "BIDI1".."BIDI3" of PORTLINK.SYS, and the printer-port virtual device of a Windows
// 386-enhanced DOS box. The choice is made again at every connect.
#include <cstdint>

#include "pc/services.h"

namespace panel {

// Status words the panel interprets: the driver's (pc/services.h), and one of its own.
constexpr uint16_t kBidiReady = pc::kChannelReady;
constexpr uint16_t kBidiData2 = pc::kChannelData2;  // data waiting on the reverse channel
constexpr uint16_t kBidiData4 = pc::kChannelData4;
constexpr uint16_t kBidiBusy = pc::kChannelBusy;
constexpr uint16_t kBidiPortError = pc::kChannelPortError;  // a bit
constexpr uint16_t kBidiFail = 0x0800;  // set by this layer on any failure of its own
// Time-outs preset into the status word before a connect: 15 s and 45 s.
constexpr uint16_t kBidiTimeouts = 0x0F2D;

// A real-mode far address (seg:off); 0:0 is null.
struct FarProc {
  uint16_t seg = 0, off = 0;
  bool null() const { return seg == 0 && off == 0; }
};

// Exchange area shared by the printer queries and commands; one exchange at a time uses it.
extern char port[6];  // "BIDI%d" of LPT
extern int16_t nHandle;
extern int16_t nBytes;
extern uint16_t nError;
extern uint8_t buffer[200];

// Entry points of the printer-port virtual device (0x302F) and the virtual interrupt controller
// (0x0003). lpfnOrv01 non-null routes every operation after a connect to the Windows transport.
extern FarProc lpfnOrv01;
extern FarProc lpfnVPICD;
// The entry point the multiplexer gives for a virtual device (2Fh, 1684h); null when it has none.
FarProc device_entry(uint16_t device);

// The channel operations. Results: handle or byte count, 0 on failure (status 0x0800); reads may
// also give 0 with the driver's status when nothing was waiting. Release gives 1 or 0.
int16_t _BiDiConnect(const char* name, uint16_t* status);
int16_t _BiDiWrite(int16_t handle, uint8_t* data, int16_t count, uint16_t* status);
int16_t _BiDiRead(int16_t handle, uint8_t* data, int16_t max, uint16_t* status);
int16_t _BiDiReadDeviceID(int16_t handle, uint8_t* data, int16_t max, uint16_t* status);
int16_t _BiDiWriteRead(int16_t handle, uint8_t* data, int16_t count, uint16_t* status);
int16_t _BiDiRelease(int16_t handle, uint16_t* status);

// DOS transport steps. Int21 issues one DOS service with CX = *word and DS:DX = data, stores the
// returned AX in *word and gives 0xFFFF when the carry stayed clear, else 0. BiDiFunction is one
// transfer: function code out, read (3Fh) or write (40h), status word in.
uint16_t Int21(uint16_t ax, uint16_t bx, uint16_t* word, void* data);
int16_t BiDiFunction(int16_t handle, uint8_t* data, int16_t count, uint16_t* status,
                     uint8_t dos_function, uint16_t code);

// Windows transport (handle = port number 1-3).
int16_t OrvConnect(const char* name, uint16_t* status);
int16_t OrvWrite(int16_t handle, uint8_t* data, int16_t count, uint16_t* status);
int16_t OrvRead(int16_t handle, uint8_t* data, int16_t max, uint16_t* status);
int16_t OrvReadDeviceID(int16_t handle, uint8_t* data, int16_t max, uint16_t* status);
int16_t OrvWriteRead(int16_t handle, uint8_t* data, int16_t count, uint16_t* status);
int16_t OrvRelease(int16_t handle, uint16_t* status);

// Puts the channel globals back to their start values (tests).
void reset_channel();

}  // namespace panel
