#pragma once
// The printer link as the program starts: the channel and the transport entry points it found,
// the printer globals, the status poll and its schedule, the command table, the settings file's
// names, the last device ID and the waits. The program starts once; tests start it many times,
// and each must begin and end with the link as it was at the start, whatever ran before.

namespace panel {

void reset_link();

}  // namespace panel
