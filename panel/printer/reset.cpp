// One reset for every part of the link that keeps state between calls; a part that gains state
// gains a line here.
#include "panel/printer/reset.h"

#include "panel/printer/bidi.h"
#include "panel/printer/commands.h"
#include "panel/printer/config.h"
#include "panel/printer/detect.h"
#include "panel/printer/exchange.h"
#include "panel/printer/state.h"
#include "panel/printer/status.h"
#include "panel/printer/wait.h"

namespace panel {

void reset_link() {
  reset_channel();  // with the Windows entry points, which route every later connect
  reset_printer_state();
  reset_status_poll();
  reset_commands();
  reset_config();
  src_directory[0] = '\0';
  reset_device_id();
  reset_waits();
  reset_exchanges();
}

}  // namespace panel
