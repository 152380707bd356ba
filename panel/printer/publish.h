#pragma once
// The printer's status posted on the machine's status board after every poll, for a front-end
// that serves it to the outside: the same object `inkctl status --json` prints, and the values
// metrics are made of.
namespace panel {

// Posts what the link knows now: the status report, the status, the cartridge, every ink level
// and the poll record.
void publish_status();

}  // namespace panel
