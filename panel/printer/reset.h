#pragma once
// The printer link as the program starts: the channel and the transport entry points it found,
// the printer globals, the status poll, the command table, the settings file's name and the last
// device ID. The program starts once; tests start it many times, and each must begin and end
// with the link as it was at the start, whatever ran before.

namespace panel {

void reset_link_for_tests();

}  // namespace panel
