// The printer globals with the values the program starts with.
#include "panel/printer/state.h"

namespace panel {

int16_t QUALITY = 0, DIRECTION = 1, PAPER = 0, TOF = 1, TRANSPARENCY = 1, FONT = 1, ORIENTATION = 0,
        AUTOWRAP = 1, CRDEF = 0, LINES = 60, CHARACTER = 17;
int16_t INKSAVER_MONO = 0, INKSAVER_COLOR = 0, FACTORY_DEFAULTS = 0, BIDI_SET = 0;

int16_t LPT = 1;
int16_t STATUS = -1;
int16_t INKCOLOR = 0, INKLEVEL_M = 0, INKLEVEL_C = 0;
int16_t BIDI_DRV = 1;
int16_t SELECT_DSA = 0, ID_KNOWN = 0, OPT_KNOWN = 0, CARTDETECT = 0, INKDETECT = 0, DISP_FLAG = 0;

int32_t start_time = 0, current_time = 0;

void reset_printer_state() {
  QUALITY = 0;
  DIRECTION = 1;
  PAPER = 0;
  TOF = 1;
  TRANSPARENCY = 1;
  FONT = 1;
  ORIENTATION = 0;
  AUTOWRAP = 1;
  CRDEF = 0;
  LINES = 60;
  CHARACTER = 17;
  INKSAVER_MONO = INKSAVER_COLOR = FACTORY_DEFAULTS = BIDI_SET = 0;
  LPT = 1;
  STATUS = -1;
  INKCOLOR = INKLEVEL_M = INKLEVEL_C = 0;
  BIDI_DRV = 1;
  SELECT_DSA = ID_KNOWN = OPT_KNOWN = CARTDETECT = INKDETECT = DISP_FLAG = 0;
  start_time = current_time = 0;
}

}  // namespace panel
