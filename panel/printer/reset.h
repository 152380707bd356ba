#pragma once
// The whole printer link back to the state the program starts in: channel, settings and status,
// the poll's schedule, the command table's variable bytes, the configuration file's names and the
// waits. Tests start each case from it; the programs start once.
namespace panel {

void reset_link();

}  // namespace panel
