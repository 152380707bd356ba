// The 78 commands and their road to the printer: one write over the channel, or a byte at a time
// through the BIOS printer service. The setting commands are built from the settings table, a
// value's code in its row's command form; the rest stand here as bytes.
#include "panel/printer/commands.h"

#include <array>
#include <cstring>

#include "panel/printer/bidi.h"
#include "panel/printer/detect.h"
#include "panel/printer/exchange.h"
#include "panel/printer/settings.h"
#include "panel/printer/state.h"
#include "pc/services.h"

namespace panel {

namespace {

struct Command {
  std::array<uint8_t, kCommandMaxLength> bytes{};
  int length = 0;  // 0: no command has the number
};

// A setting command with one value byte (payload length 7) or two, high byte first (8).
constexpr Command set1(uint8_t p1, uint8_t p2, uint8_t v) {
  return {{0xA5, 0x00, 0x07, 0x40, 0xE0, 0xE7, 0x01, p1, p2, v}, 10};
}
constexpr Command set2(uint8_t p1, uint8_t p2, uint16_t v) {
  return {{0xA5, 0x00, 0x08, 0x40, 0xE0, 0xE7, 0x01, p1, p2, uint8_t(v >> 8), uint8_t(v)}, 11};
}
// A font is its pitch and its typeface, sent together.
constexpr Command font(uint32_t code) {
  const Command a = set1(0x00, 0x6A, uint8_t(code >> 16)), b = set2(0x05, 0x03, uint16_t(code));
  Command c;
  for (int i = 0; i < a.length; ++i) c.bytes[size_t(i)] = a.bytes[size_t(i)];
  for (int i = 0; i < b.length; ++i) c.bytes[size_t(a.length + i)] = b.bytes[size_t(i)];
  c.length = a.length + b.length;
  return c;
}

Command setting_command(const SettingRow& r, int v) {
  const uint32_t code = r.is_count ? uint32_t(r.start) : r.codes[v];
  switch (r.carrier) {
    case Carrier::byte:
      return set1(r.param[0], r.param[1], uint8_t(code));
    case Carrier::word:
      return set2(r.param[0], r.param[1], uint16_t(code));
    case Carrier::font:
      return font(code);
    case Carrier::none:
      break;
  }
  return {};
}

// The defaults in the printer's language (ESC [ K, a 16-bit count low byte first, that many
// bytes), and the maintenance jobs.
struct Fixed {
  int no;
  Command command;
};
const Fixed kFixed[] = {
    {kFactoryDefault, {{0x1B, 0x5B, 0x4B, 0x06, 0x00, 0xFF, 0xBA, 0x00, 0x00, 0x00, 0xB0}, 11}},
    {kUserDefault, {{0x1B, 0x5B, 0x4B, 0x01, 0x00, 0x06}, 6}},
    {kClean, {{0xA5, 0x00, 0x04, 0x40, 0xE0, 0x0D, 0x01}, 7}},
    {kPatternsBlack, {{0xA5, 0x00, 0x06, 0x40, 0xE0, 0x0B, 0x01, 0x00, 0x01}, 9}},
    {kPatternsColour, {{0xA5, 0x00, 0x06, 0x40, 0xE0, 0x0B, 0x01, 0x00, 0x02}, 9}},
    {kPatternBlack, {{0xA5, 0x00, 0x08, 0x40, 0xE0, 0x0B, 0x04, 0x00, 0x00, 0x00, 0x01}, 11}},
    {kPatternColour, {{0xA5, 0x00, 0x08, 0x40, 0xE0, 0x0B, 0x04, 0x00, 0x00, 0x01, 0x01}, 11}},
    {kInkResetBlack, {{0xA5, 0x00, 0x05, 0x40, 0xE0, 0x09, 0x01, 0x01}, 8}},
    {kInkResetColour, {{0xA5, 0x00, 0x07, 0x40, 0xE0, 0x09, 0x03, 0x02, 0x03, 0x04}, 10}},
    {kHexMode, {{0x1B, 0x5B, 0x4B, 0x03, 0x00, 0x00, 0xBA, 0x05}, 8}},
};

// Variable bytes (factory region, lines, ink-saver cartridge, pattern) are written in before each
// send and stay in the entry afterwards.
Command table[kCommandCount];
bool table_ready = false;

Command& entry(int no) {
  if (!table_ready) {
    for (Command& c : table) c = Command{};
    for (const Fixed& f : kFixed) table[f.no] = f.command;
    // A number two rows share (the ink saver's, one for each cartridge) takes the first's form.
    for (const SettingRow& r : setting_rows())
      for (int v = 0; v < r.command_count; ++v)
        if (r.carrier != Carrier::none && table[r.commands[v]].length == 0)
          table[r.commands[v]] = setting_command(r, v);
    table_ready = true;
  }
  return table[no];
}

constexpr unsigned kCommandPauseMs = 1000;  // the printer takes a second to act on a command
// Whether command number no is one a row of the settings table named name sends.
bool sent_for(const char* name, int no) {
  for (const SettingRow& r : setting_rows())
    if (r.name && std::strcmp(r.name, name) == 0)
      for (int v = 0; v < r.command_count; ++v)
        if (r.commands[v] == no) return true;
  return false;
}

void fill_variable_bytes(int no) {
  auto& c = entry(no).bytes;
  if (no == kFactoryDefault) c[10] = FACTORY_DEFAULTS != 0 ? 0xA0 : 0xB0;
  if (sent_for("lines", no)) c[10] = uint8_t(LINES);
  if (sent_for("ink-saver", no)) {
    if (INKCOLOR == 2) c[8] = 0x05;
    if (INKCOLOR == 1) c[8] = 0x04;
  }
  if (no == kPatternBlack || no == kPatternColour) c[10] = uint8_t(BIDI_SET + 1);
}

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
  if (no < 0 || no >= kCommandCount || entry(no).length == 0) return 0;
  fill_variable_bytes(no);
  const Command& c = entry(no);
  std::memcpy(out, c.bytes.data(), size_t(c.length));
  return c.length;
}

int command_number(int menu, int item, int value) {
  // printCode speaks for the Printer Settings and Print Setup menus only.
  if (menu != 0 && menu != 1) return -1;
  const SettingRow* r = option_row(menu, item);
  if (!r || value < 0 || value >= r->command_count) return -1;
  return r->commands[value];
}

int setting(int no) {
  if (STATUS != 0) return -1;
  uint8_t bytes[kCommandMaxLength];
  const int n = command_bytes(no, bytes);
  if (n == 0) return -1;
  if (BIDI_DRV != 1) {
    // Not taken: the status poll had not seen it yet, the printer went offline, out of paper or
    // busy.
    if (!bios_print(bytes, n)) return -1;
    pc::delay(kCommandPauseMs);
    return 0;
  }
  set_port_name();
  // A write the driver failed or cut short is refused: the printer may have nothing, or half a
  // command.
  const int r = exchange({.request = std::span<const uint8_t>(bytes, size_t(n)),
                          .busy_ends = false,
                          .must_be_ready = true,
                          .pause_after_ms = kCommandPauseMs});
  return r == kExchangeReply ? 0 : -1;
}

int printCode(int menu, int item, int value) {
  const int no = command_number(menu, item, value);
  if (no < 0) return -1;
  int r = setting(no);
  // The partner goes only after the choice itself: its success must not stand for a choice
  // the printer never got.
  const Partner* p = partner_of(menu, item, value);
  if (r == 0 && p && *row_variable(p->other_menu, p->other_row) == p->conflict)
    r = setting(command_number(p->other_menu, p->other_row, p->instead));
  return r;
}

void reset_commands() {
  table_ready = false;
}

}  // namespace panel
