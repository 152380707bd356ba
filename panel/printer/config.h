#pragma once
// The configuration file "inkdesk.cfg" beside the program: the printer settings and the port,
// read at start-up and written back at exit. The installer rewrites its "LPT =" line, so the
// format binds both programs.

namespace panel {

extern char cfg_file[12];  // "inkdesk.cfg"

// Reads the file into the settings globals and LPT, or creates it from their current values when
// there is none. A value outside its setting's list is ignored (the global keeps its value);
// "Lines =" is clamped to 1-999.
void get_config();
// Rewrites the known key lines of the file with the current values; other lines are copied, and
// so is everything from a Ctrl-Z on (where reading stops). The file is replaced only once the new
// one is complete and on the disk, so a failure (a full disk among them) keeps the old one; it is
// reported on the result line and on the standard error handle.
void put_config();

// put_config stops (as if the machine went down) right after the numbered step: 1 new file
// written, 2 old file moved to its backup name, 3 new file in place. 0: never (tests).
void put_config_stop_after_for_tests(int step);
void reset_config();

}  // namespace panel
