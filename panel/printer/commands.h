#pragma once
// The printer's setting and maintenance commands, and the menu positions that choose them. The
// setting commands come from the settings table; the defaults, in the printer's language, and the
// maintenance jobs are the table of their own here.
#include <cstdint>

namespace panel {

constexpr int kCommandCount = 78;
constexpr int kCommandMaxLength = 21;

// The commands that are no setting's.
constexpr int kFactoryDefault = 0, kUserDefault = 1, kClean = 60, kPatternsBlack = 61,
              kPatternsColour = 62, kPatternBlack = 63, kPatternColour = 64, kInkResetBlack = 65,
              kInkResetColour = 66, kHexMode = 67;

// Sends command no over the channel, or byte by byte through the BIOS printer service without
// it: 0 sent, -1 the printer was not ready (or no such command) and nothing was sent, or the
// channel's write came short or a byte was not taken through the BIOS.
int setting(int no);
// The command for value index `value` of row `item` of menu 0 (Printer Settings) or 1 (Print
// Setup), with the second command a quality or transparency choice needs; the last result.
int printCode(int menu, int item, int value);

// Bytes to the port LPT one at a time through the BIOS printer service, as they are; false (and
// the rest not sent) at the first byte the BIOS reports not taken (its time-out or I/O error).
bool bios_print(const uint8_t* bytes, int n);
// One byte through the BIOS printer service; true when the port took it (the BIOS gave up with
// its time-out bit only when the byte never left).
bool bios_put(uint8_t b);

// The command number printCode uses for a menu position; -1 when the position has none.
int command_number(int menu, int item, int value);
// The bytes command no is sent as, with its variable bytes filled in from the current globals;
// their count, 0 for a number without a command.
int command_bytes(int no, uint8_t* out);

// The table back to its start bytes (tests).
void reset_commands();

}  // namespace panel
