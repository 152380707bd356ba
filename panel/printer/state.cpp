// The printer globals. The settings start at the values the settings table gives them; the rest
// of the link's state starts here.
#include "panel/printer/state.h"

#include "panel/printer/settings.h"

namespace panel {

int16_t QUALITY, DIRECTION, PAPER, TOF, TRANSPARENCY, FONT, ORIENTATION, AUTOWRAP, CRDEF, LINES,
    CHARACTER;
int16_t INKSAVER_MONO, INKSAVER_COLOR, FACTORY_DEFAULTS, BIDI_SET;

int16_t LPT = 1;
int16_t STATUS = -1;
int16_t INKCOLOR = 0, INKLEVEL_M = 0, INKLEVEL_C = 0;
ColourLevels INKLEVEL_CMY;
int16_t BIDI_DRV = 1;
int16_t SELECT_DSA = 0, ID_KNOWN = 0, OPT_KNOWN = 0, CARTDETECT = 0, INKDETECT = 0, DISP_FLAG = 0;

int32_t start_time = 0, current_time = 0;

namespace {

void start_settings() {
  for (const SettingRow& r : setting_rows())
    if (r.variable) *r.variable = r.start;
}

// The settings hold their start values before main runs, as static data did.
const bool started = (start_settings(), true);

}  // namespace

void reset_printer_state() {
  start_settings();
  LPT = 1;
  STATUS = -1;
  INKCOLOR = INKLEVEL_M = INKLEVEL_C = 0;
  INKLEVEL_CMY = {};
  BIDI_DRV = 1;
  SELECT_DSA = ID_KNOWN = OPT_KNOWN = CARTDETECT = INKDETECT = DISP_FLAG = 0;
  start_time = current_time = 0;
}

}  // namespace panel
