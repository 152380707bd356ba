#pragma once
// The printer state shared by the panel's parts: settings, port, status code, ink and cartridge,
// channel flag and the known-flags of the detection.
#include <cstdint>

namespace panel {

// Settings (kept in inkdesk.cfg, read back from the printer by check_options).
extern int16_t QUALITY, DIRECTION, PAPER, TOF, TRANSPARENCY, FONT, ORIENTATION, AUTOWRAP, CRDEF,
    LINES, CHARACTER;
// Settings that live only in memory.
extern int16_t INKSAVER_MONO, INKSAVER_COLOR, FACTORY_DEFAULTS, BIDI_SET;

extern int16_t LPT;     // printer port 1-3
extern int16_t STATUS;  // status code 0-15; -1 before initialize
extern int16_t INKCOLOR, INKLEVEL_M, INKLEVEL_C;
// The colour cartridge's three levels as the last ink reply gave them; INKLEVEL_C, the gauge's,
// is the lowest of them.
struct ColourLevels {
  int16_t cyan = 0, magenta = 0, yellow = 0;
};
extern ColourLevels INKLEVEL_CMY;
extern int16_t BIDI_DRV;  // 1 while the reverse channel is used
extern int16_t SELECT_DSA, ID_KNOWN, OPT_KNOWN, CARTDETECT, INKDETECT, DISP_FLAG;

extern int32_t start_time, current_time;  // clock of the status poll

// Puts every printer global back to its start value (tests; the real program starts once).
void reset_printer_state();

}  // namespace panel
