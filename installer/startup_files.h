#pragma once
// The start-up file edits on disk: AUTOEXEC.BAT gets the install directory on its PATH and
// CONFIG.SYS the line that loads PORTLINK.SYS. Each file is read as text, its new contents go
// into a temporary file (AUTOEXEC.TTT, CONFIG.TTT), and only when that is complete does the old
// file become the backup (AUTOEXEC.BAK, CONFIG.BAK, which keeps it) and the temporary file take
// its name. A step that fails leaves the start-up file as it was: if the new file cannot take
// the name, the old one goes back under it, so the machine never loses its start-up files. Text
// after a Ctrl-Z, which DOS does not read, is kept behind the new lines as it stood.
namespace inst {

// Adds the PATH line for src_dir (the install directory, "C:\QX2740") to dest_dir's
// AUTOEXEC.BAT ("C:\"). 0 also when there is no AUTOEXEC.BAT (nothing is made then); else 2 the
// temporary file cannot be made, 3 or 4 a write failed (a copied line, the PATH line), 5 the old
// file could not become the backup, 6 the new file could not take the name, 7 opening, reading
// or closing a file failed (or AUTOEXEC.BAT is larger than 4 MB).
int add_autoexec(const char* src_dir, const char* dest_dir);

// Adds the driver line for szNewPath to szPath's CONFIG.SYS, making one when there is none.
// 0, or: 1 the temporary file cannot be made, 2 it cannot be made again for the second pass or a
// write of the first pass failed, 3 writing the line at the end or closing the temporary file
// before the second pass failed, 5-8 a write of the second pass failed (config_filter.h), 9
// opening, reading or closing CONFIG.SYS failed (or it is larger than 4 MB), 10 finishing the
// temporary file failed, 12 the old file could not become the backup, 13 the new file could not
// take the name.
int add_config(const char* szNewPath, const char* szPath);

}  // namespace inst
