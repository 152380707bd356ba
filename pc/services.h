#pragma once
// The services of the emulated PC as the programs and the toolkit see them. They are shaped like
// the BIOS, DOS and driver interfaces the programs were written for, so the code above keeps the
// structure it had; every call acts on the current machine (pc::current(), machine.h). Nothing
// here exposes a host type: programs and toolkit include only this header and pc/dos/crt.h.
#include <cstddef>
#include <cstdint>

#include "util/channel_status.h"

namespace pc {

// Real-mode register set for the interrupt services. cf is the carry flag on return.
struct Regs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, es = 0, ds = 0;
  bool cf = false;

  uint8_t ah() const { return ax >> 8; }
  uint8_t al() const { return ax & 0xFF; }
  uint8_t bh() const { return bx >> 8; }
  uint8_t bl() const { return bx & 0xFF; }
  uint8_t ch() const { return cx >> 8; }
  uint8_t cl() const { return cx & 0xFF; }
  uint8_t dh() const { return dx >> 8; }
  uint8_t dl() const { return dx & 0xFF; }
  void set_ah(uint8_t v) { ax = uint16_t((ax & 0x00FF) | (v << 8)); }
  void set_al(uint8_t v) { ax = uint16_t((ax & 0xFF00) | v); }
  void set_bh(uint8_t v) { bx = uint16_t((bx & 0x00FF) | (v << 8)); }
  void set_bl(uint8_t v) { bx = uint16_t((bx & 0xFF00) | v); }
  void set_ch(uint8_t v) { cx = uint16_t((cx & 0x00FF) | (v << 8)); }
  void set_cl(uint8_t v) { cx = uint16_t((cx & 0xFF00) | v); }
  void set_dh(uint8_t v) { dx = uint16_t((dx & 0x00FF) | (v << 8)); }
  void set_dl(uint8_t v) { dx = uint16_t((dx & 0xFF00) | v); }
};

// ---- BIOS ------------------------------------------------------------------------------------

// Video service, interrupt 10h: AH=00h set mode (AL; bit 7 keeps display memory), 05h active
// page, 0Fh get mode (AL mode, AH columns, BH page), 12h/BL=10h EGA information, 1Ah/AL=00h
// display combination. Answers as the configured adapter would; unknown calls leave the
// registers alone, as a BIOS without that function does.
void int10(Regs& r);

// Keyboard service, interrupt 16h, functions 00h (wait, remove, AX = key word), 01h (peek:
// ZF is reported as cf = false with AX = key word when a key waits, cf = true when none) and
// 02h (AL = shift flags). An interrupt point; 00h and an empty 01h count as an idle poll.
void int16(Regs& r);

// Printer service, interrupt 17h: AH=00h print AL, AH=02h status; DX = port 0-2. AH returns the
// BIOS status byte. An interrupt point.
void int17(Regs& r);

// ---- DOS -------------------------------------------------------------------------------------

// DOS services, interrupt 21h, as far as the programs use them: 3Dh open (DS:DX = name),
// 3Ch create, 3Eh close, 3Fh read and 40h write (CX bytes at DS:DX), 42h seek, 44h IOCTL
// (00h-03h, 08h removable), 41h delete, 56h rename, 43h attributes, 45h/46h duplicate, 39h-3Bh
// directories, 47h current directory, 0Eh/19h drives, 36h free space, 1Ah/4Eh/4Fh search,
// 4B00h run a child program and 4Dh its return code (below), 68h commit (what was written to the
// handle reaches the disk).
// dsdx stands for DS:DX (DS:SI for 47h), esdi for ES:DI (56h rename's new name; ES:BX, the
// parameter block, for 4Bh). On failure cf is set and AX holds the DOS error code.
void int21(Regs& r, void* dsdx = nullptr, const void* esdi = nullptr);

// The parameter block of 4B00h. The program name (DS:DX) ends in ".COM" or ".EXE"; the host
// executable of the same base name in that DOS folder runs, with the command tail split into
// its arguments (no shell sees it), the parent's environment, handles 0-2 and drives. 4Dh then
// gives AL = the child's exit status, AH = 0 for a normal end, 1 when it was stopped.
constexpr size_t kExecMaxTail = 126;  // characters of a command tail
struct ExecBlock {
  const uint8_t* tail = nullptr;  // a length byte, at most kExecMaxTail characters, CR
  const char* arg0 = nullptr;     // argument 0 for the child; the program name when null
};

// Critical-error handler, interrupt 24h: DOS calls it when a drive a call needs is not ready (a
// drive whose folder is gone, as a drive with no disk in it). errval is the error code (2 drive
// not ready), ax holds the drive in AL (0 = A:) with bit 15 clear for a disk, bp and si the
// device header (0 here). The answer: 1 retry (DOS waits half a second and tries again, at most
// 60 times), 2 abort (the program ends with status 1), 0 ignore or 3 fail (the call fails with
// error 15h, drive not ready).
using CriticalHandler = int (*)(int errval, int ax, int bp, int si);
// Installs h (nullptr: DOS's own, which fails the call at once); returns the previous handler.
CriticalHandler set_int24(CriticalHandler h);

// Multiplex interrupt 2Fh: 4680h, 1600h, 1684h (BX = device id; ES:DI = entry point, 0:0 when
// missing). The entry point comes back in es:di as an opaque far address for callfar().
void int2f(Regs& r);

// Far call of a Windows virtual-device API entry point obtained from int2f(1684h). esbx stands
// for ES:BX (the data buffer). Registers in and out as the device defines them; cf on return.
void callfar(uint16_t seg, uint16_t off, Regs& r, void* esbx = nullptr);

// ---- Reverse-channel driver ------------------------------------------------------------------

// The status words the driver's devices BIDI1-BIDI3 (opened through DOS) and the Windows
// printer-port virtual device leave after each call on the channel.
using util::kChannelBusy;
using util::kChannelData2;
using util::kChannelData4;
using util::kChannelNotReady;
using util::kChannelPortError;
using util::kChannelReady;

// ---- Mouse driver (interrupt 33h) --------------------------------------------------------------

// The installed event handler: AX = condition bits, BX = buttons, CX = x, DX = y (driver units),
// SI/DI = last raw mickey counts. Called only at interrupt points.
using MouseHandler = void (*)(const Regs& r);

// Functions 00h, 04h, 07h, 08h, 0Fh, 14h (CX = event mask, *handler exchanged), 21h, 24h.
void int33(Regs& r, MouseHandler* handler = nullptr);

// True when interrupt 33h has a driver behind it (its vector is not null).
bool mouse_vector_present();

// ---- Memory and ports --------------------------------------------------------------------------

// Low memory by real-mode address: the BIOS data area (0040:xxxx, equipment word at 0040:0010,
// parallel-port words at 0040:0008-000C, tick count at 0040:006C) and the video BIOS bytes at
// C000:xxxx.
uint8_t peekb(uint16_t seg, uint16_t off);
uint16_t peekw(uint16_t seg, uint16_t off);
void pokeb(uint16_t seg, uint16_t off, uint8_t v);
void pokew(uint16_t seg, uint16_t off, uint16_t v);

// I/O ports the toolkit touches: the Hercules ports 3B4h/3B5h (CRTC), 3B8h (mode control), 3BAh
// (status), 3BFh (configuration). Other ports read FFh and ignore writes.
uint8_t inportb(uint16_t port);
void outportb(uint16_t port, uint8_t v);

// Display memory, as on the card. The drivers draw into it directly.
constexpr size_t kPlaneBytes = 65536;
uint8_t* vram_plane(int k);  // 16-colour modes: bit plane k (0-3) of segment A000h, 64 KB each
uint8_t* vram_mono();        // Hercules: segment B000h, 64 KB (page 0 at 0, page 1 at 8000h)
uint8_t* vram_linear();      // mode 13h: segment A000h as one linear 64 KB array
// Moves on whenever another machine becomes current (or the current one ends): display memory
// looked up before stays where it is as long as this stays.
unsigned machine_generation();

// ---- Timer and speaker
// ---------------------------------------------------------------------------

uint32_t bios_ticks();    // ticks since midnight (0040:006Ch), 18.2 a second; interrupt point
int32_t clock();          // ticks since the program started, as the C run time's clock()
int32_t time();           // calendar time in seconds; interrupt point
void delay(unsigned ms);  // waits (real clock) or advances the virtual clock; interrupt point
void tone(unsigned hz, unsigned ms);  // speaker at hz for ms, then silent; waits like delay()
void interrupt_point();               // deliver pending host events now (the mouse queue readers)
// An interrupt point that also takes the input the host has for the program now, without
// idling (a waiting program asks this between slices of a long wait); true when a key waits in
// the type-ahead buffer. Mouse events reach the installed handler as at any interrupt point.
bool input_waiting();

// ---- Program run time ---------------------------------------------------------------------------

using ExitHandler = void (*)();
int atexit(ExitHandler fn);  // 0, or -1 when the table (32 entries) is full
// Runs the exit handlers in reverse order and ends the program with status. Never returns.
[[noreturn]] void exit(int status);
void write_stderr(const char* text, size_t n);  // DOS standard error handle

// Far heap. nullptr when the machine's memory setting says there is not enough.
void* farmalloc(uint32_t n);
void* farcalloc(uint32_t count, uint32_t size);
void farfree(void* p);

}  // namespace pc
