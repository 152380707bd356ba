/*
 * Chains the parts' resets, freeing saved pictures while the machine that allocated them is
 * current.
 */
#include "panel/reset.h"

#include "panel/panel.h"
#include "panel/printer/reset.h"
#include "panel/regions.h"

namespace panel {

void reset_panel() {
  reset_spine();
  reset_regions_for_tests();
  reset_link();
}

}  // namespace panel
