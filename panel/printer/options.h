#pragma once
// The printer's current settings, read back into the settings globals.
#include <cstdint>

namespace panel {

// A whole options reply: its fields run up to byte 25.
constexpr int kOptionsReplyLength = 26;

// Asks the printer for its settings; 1 decoded, 0 no valid reply, 99 busy. Clears OPT_KNOWN first
// and sets it on success.
int check_options();
// check_options until it decodes a reply, at most `tries` times; the last result. Input may end
// its waits, which gives 0.
int read_options(int tries);

// Decodes a reply of n bytes into the settings globals; false (nothing changed) when it is not a
// whole options reply.
bool decode_options(const uint8_t* reply, int n);

}  // namespace panel
