#include "panel/printer/reset.h"

#include "panel/printer/bidi.h"
#include "panel/printer/commands.h"
#include "panel/printer/config.h"
#include "panel/printer/state.h"
#include "panel/printer/status.h"
#include "panel/printer/wait.h"

namespace panel {

void reset_link() {
  reset_channel();
  reset_printer_state();
  reset_status_poll();
  reset_commands();
  reset_config();
  src_directory[0] = '\0';
  reset_waits();
}

}  // namespace panel
