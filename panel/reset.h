#pragma once
// The panel as the program starts, its printer link included: the spine's state, the saved screen
// regions and the link's (panel/printer/reset.h). The open menu, list and field set up their own
// state each time they open. The toolkit has resets of its own (tk::reset_display and the mouse
// layer's). The program starts once; tests start it many times.

namespace panel {

void reset_panel();

}  // namespace panel
