// The 78 commands and their road to the printer: one write over the channel, or a byte at a time
// through the BIOS printer service. The menu positions that pick them are the lists' table.
#include "panel/printer/commands.h"

#include <array>
#include <cstring>

#include "panel/lists.h"
#include "panel/printer/bidi.h"
#include "panel/printer/detect.h"
#include "panel/printer/state.h"
#include "pc/services.h"

namespace panel {

namespace {

using Command = std::array<uint8_t, kCommandMaxLength>;

// A setting command with one value byte (payload length 7) or two, high byte first (8).
constexpr Command set1(uint8_t p1, uint8_t p2, uint8_t v) {
  return {0xA5, 0x00, 0x07, 0x40, 0xE0, 0xE7, 0x01, p1, p2, v};
}
constexpr Command set2(uint8_t p1, uint8_t p2, uint16_t v) {
  return {0xA5, 0x00, 0x08, 0x40, 0xE0, 0xE7, 0x01, p1, p2, uint8_t(v >> 8), uint8_t(v)};
}
// A font is its pitch and its typeface, sent together.
constexpr Command font(uint8_t pitch, uint16_t typeface) {
  Command c{};
  const Command a = set1(0x00, 0x6A, pitch), b = set2(0x05, 0x03, typeface);
  for (int i = 0; i < 10; ++i) c[i] = a[i];
  for (int i = 0; i < 11; ++i) c[10 + i] = b[i];
  return c;
}
constexpr Command paper(uint8_t code) {
  return set1(0x00, 0x31, code);
}
constexpr Command symbols(uint16_t id) {
  return set2(0x00, 0x52, id);
}

constexpr Command kInitial[kCommandCount] = {
    /* 0 */ {0x1B, 0x5B, 0x4B, 0x06, 0x00, 0xFF, 0xBA, 0x00, 0x00, 0x00, 0xB0},
    /* 1 */ {0x1B, 0x5B, 0x4B, 0x01, 0x00, 0x06},
    set1(0x05, 0x00, 0x00),
    set1(0x05, 0x00, 0x01),  // 2, 3 quality
    set1(0x03, 0x01, 0x00),
    set1(0x03, 0x01, 0x01),  // 4, 5 bidirectional print
    paper(0x02),
    paper(0x1A),
    paper(0x0C),
    paper(0x0D),
    paper(0x03),
    paper(0x01),  // 6-11
    set1(0x05, 0x01, 0x00),
    set1(0x05, 0x01, 0x20),
    set1(0x05, 0x01, 0x30),  // 12-14 top margin
    set1(0x05, 0x01, 0x40),
    set1(0x05, 0x01, 0x60),
    set1(0x05, 0x01, 0xC0),  // 15-17
    set1(0x05, 0x04, 0x01),
    set1(0x05, 0x04, 0x02),
    set1(0x05, 0x04, 0x03),  // 18-20 ink saver
    set1(0x05, 0x08, 0xFF),  // 21 self-test
    set1(0x05, 0x06, 0x02),
    set1(0x05, 0x06, 0x00),  // 22, 23 transparency
    font(0x0A, 0x0003),
    font(0x10, 0x0003),
    font(0x14, 0x0003),
    font(0x05, 0x0003),  // 24-27
    font(0x06, 0x0006),
    font(0x0C, 0x0006),
    font(0x18, 0x0006),
    font(0x00, 0x1005),  // 28-31
    set1(0x00, 0x37, 0x00),
    set1(0x00, 0x37, 0x01),  // 32, 33 orientation
    set1(0x05, 0x02, 0x01),
    set1(0x05, 0x02, 0x00),  // 34, 35 autowrap
    set1(0x00, 0x60, 0x00),
    set1(0x00, 0x60, 0x01),  // 36, 37 CR definition
    set2(0x05, 0x07, 60),    // 38 lines per page
    symbols(0x0000),
    symbols(0x0072),
    symbols(0x0152),
    symbols(0x01B2),
    symbols(0x01D2),  // 39-43
    symbols(0x0167),
    symbols(0x01C7),
    symbols(0x0215),
    symbols(0x01E8),
    symbols(0x0235),  // 44-48
    symbols(0x004E),
    symbols(0x0035),
    symbols(0x0311),
    symbols(0x0371),
    symbols(0x0355),  // 49-53
    symbols(0x0155),
    symbols(0x0195),
    symbols(0x0115),
    symbols(0x000E),
    symbols(0x0156),  // 54-58
    /* 59 */ {},
    /* 60 clean */ {0xA5, 0x00, 0x04, 0x40, 0xE0, 0x0D, 0x01},
    /* 61 */ {0xA5, 0x00, 0x06, 0x40, 0xE0, 0x0B, 0x01, 0x00, 0x01},
    /* 62 */ {0xA5, 0x00, 0x06, 0x40, 0xE0, 0x0B, 0x01, 0x00, 0x02},
    /* 63 */ {0xA5, 0x00, 0x08, 0x40, 0xE0, 0x0B, 0x04, 0x00, 0x00, 0x00, 0x01},
    /* 64 */ {0xA5, 0x00, 0x08, 0x40, 0xE0, 0x0B, 0x04, 0x00, 0x00, 0x01, 0x01},
    /* 65 */ {0xA5, 0x00, 0x05, 0x40, 0xE0, 0x09, 0x01, 0x01},
    /* 66 */ {0xA5, 0x00, 0x07, 0x40, 0xE0, 0x09, 0x03, 0x02, 0x03, 0x04},
    /* 67 hex print mode */ {0x1B, 0x5B, 0x4B, 0x03, 0x00, 0x00, 0xBA, 0x05},
    /* 68-70 */ {},
    {},
    {},
    paper(0x50),
    paper(0x59),
    paper(0x51),
    paper(0xAF),
    paper(0x5A),
    paper(0x5B),  // 71-76
    paper(0x63),  // 77
};

// Variable bytes (factory region, lines, ink-saver cartridge, pattern) are written in before each
// send and stay in the entry afterwards.
Command table[kCommandCount] = {};
bool table_ready = false;

Command& entry(int no) {
  if (!table_ready) {
    for (int i = 0; i < kCommandCount; ++i) table[i] = kInitial[i];
    table_ready = true;
  }
  return table[no];
}

constexpr unsigned kCommandPauseMs = 1000;  // the printer takes a second to act on a command

bool empty_entry(int no) {
  return no == 59 || (no >= 68 && no <= 70);
}

int length_of(int no) {
  switch (no) {
    case 0:
      return 11;
    case 1:
      return 6;
    case 67:
      return 8;
    default:
      if (no >= 24 && no <= 31) return 21;
      return entry(no)[2] + 3;
  }
}

void fill_variable_bytes(int no) {
  Command& c = entry(no);
  if (no == 0) c[10] = FACTORY_DEFAULTS != 0 ? 0xA0 : 0xB0;
  if (no == 38) c[10] = uint8_t(LINES);
  if (no >= 18 && no <= 20) {
    if (INKCOLOR == 2) c[8] = 0x05;
    if (INKCOLOR == 1) c[8] = 0x04;
  }
  if (no == 63 || no == 64) c[10] = uint8_t(BIDI_SET + 1);
}

}  // namespace

namespace {

// Print character on the port LPT; the BIOS status byte it answers with.
uint8_t bios_print_char(uint8_t b) {
  pc::Regs r;
  r.ax = b;  // AH 0: print character
  r.dx = uint16_t(LPT - 1);
  pc::int17(r);
  return r.ah();
}

constexpr uint8_t kTimeOut = 0x01, kIoError = 0x08;

}  // namespace

bool bios_put(uint8_t b) {
  return !(bios_print_char(b) & kTimeOut);
}

bool bios_print(const uint8_t* bytes, int n) {
  for (int i = 0; i < n; ++i)
    if (bios_print_char(bytes[i]) & (kTimeOut | kIoError)) return false;
  return true;
}

int command_bytes(int no, uint8_t* out) {
  if (no < 0 || no >= kCommandCount || empty_entry(no)) return 0;
  fill_variable_bytes(no);
  const int n = length_of(no);
  std::memcpy(out, entry(no).data(), size_t(n));
  return n;
}

int command_number(int menu, int item, int value) {
  // printCode speaks for the Printer Settings and Print Setup menus only.
  if (menu != 0 && menu != 1) return -1;
  const OptionRow* r = option_row(menu, item);
  if (!r || value < 0 || value >= r->command_count) return -1;
  return r->commands[value];
}

int setting(int no) {
  if (STATUS != 0) return -1;
  if (no < 0 || no >= kCommandCount || empty_entry(no)) return -1;
  if (BIDI_DRV == 1) {
    set_port_name();
    nError = kBidiTimeouts;
    nHandle = _BiDiConnect(port, &nError);
    bidi_drain();
    if (nError != kBidiReady) {
      _BiDiRelease(nHandle, &nError);
      pc::delay(kCommandPauseMs);
      return -1;
    }
  }
  uint8_t bytes[kCommandMaxLength];
  const int n = command_bytes(no, bytes);
  if (BIDI_DRV == 1) {
    std::memcpy(buffer, bytes, size_t(n));
    nBytes = _BiDiWrite(nHandle, buffer, int16_t(n), &nError);
    _BiDiRelease(nHandle, &nError);
    if (nBytes != n) {
      // A write the driver failed or cut short: the printer may have nothing, or half a command.
      pc::delay(kCommandPauseMs);
      return -1;
    }
  } else if (!bios_print(bytes, n)) {
    // The status poll had not seen it yet: the printer went offline, out of paper or busy.
    return -1;
  }
  pc::delay(kCommandPauseMs);
  return 0;
}

int printCode(int menu, int item, int value) {
  const int no = command_number(menu, item, value);
  if (no < 0) return -1;
  int r = setting(no);
  // The partner goes only after the choice itself: its success must not stand for a choice
  // the printer never got.
  if (r == 0 && menu == 0 && no == 3 && TRANSPARENCY == 0) r = setting(23);
  if (r == 0 && menu == 1 && no == 22 && QUALITY == 1) r = setting(2);
  return r;
}

void reset_commands() {
  table_ready = false;
}

}  // namespace panel
