#pragma once
// The release that the programs and tools report (--version): set here and nowhere else.
#define INK_VERSION "1.0.0"
