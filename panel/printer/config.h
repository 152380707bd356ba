#pragma once
// The configuration file "inkdesk.cfg" beside the program: the printer settings and the port,
// read at start-up and written back at exit. The installer rewrites its "LPT =" line, so the
// format (and the line copy both programs rewrite it with) binds both programs.
#include <functional>

#include "pc/dos/crt.h"

namespace panel {

extern char src_directory[81];  // the program's directory: argv[0] up to its last "\"
extern char cfg_file[12];       // "inkdesk.cfg"

// Reads the file into the settings globals and LPT, or creates it from their current values when
// there is none. A value outside its setting's list is ignored (the global keeps its value);
// "Lines =" is clamped to 1-999.
void get_config();

// Rewrites the known key lines of the file with the current values; other lines are copied, and
// so is everything from a Ctrl-Z on (where reading stops). The file is replaced only once the new
// one is complete and on the disk, so a failure (a full disk among them) keeps the old one; a
// failure is also said on the standard error handle. What the panel's put_config shows for it.
constexpr int kConfigSaved = 0, kConfigUnreadable = 1, kConfigNotSaved = 2;
int save_config();

// A key line: the key padded to 16 columns, the value, the line end.
void put_config_key(pc::crt::File* f, const char* key, int value);
// Copies a configuration file a line piece at a time (reads of at most 79 characters), each piece
// for which `replace` wrote a line of its own (returning true) replaced by it, and the bytes after
// a Ctrl-Z as they stand. False when `in` could not be read to its end.
bool copy_config_lines(
    pc::crt::File* in, pc::crt::File* out,
    const std::function<bool(const char* line, int n, pc::crt::File* out)>& replace);

// save_config stops (as if the machine went down) right after the numbered step: 1 new file
// written, 2 old file moved to its backup name, 3 new file in place. 0: never (tests).
void put_config_stop_after_for_tests(int step);
void reset_config();

}  // namespace panel
