#pragma once
// Replacing a file through a temporary one, for the programs' rewrites of their own and the
// user's files (inkdesk.cfg, the start-up files). The new contents go under the temporary name;
// only once every write, the commit to the disk and the close have succeeded does the old file
// move to its backup name and the new one take its place. Any failure leaves the old file whole
// under its own name and no temporary file behind, so at every instant one complete file exists
// under the name or (between the two renames) under the backup name. A read-only file is never
// replaced, and a read-only file under the backup name is never removed: the rewrite fails.
#include "pc/dos/crt.h"

namespace pc::crt {

struct Replace {
  const char* file;          // "C:\QX2740\inkdesk.cfg"
  const char* temp;          // "C:\QX2740\cfg.new", on the same drive
  const char* backup;        // "C:\QX2740\cfg.old"; nullptr: only make a file that is missing
  bool keep_backup = false;  // the old contents stay under the backup name afterwards
};

// Results; the caller's own step codes can be made from them.
enum ReplaceResult : int {
  kReplaced = 0,
  kReplaceCreate = 1,   // the temporary file cannot be created
  kReplaceWrite = 2,    // a write, the commit or the close of the temporary file failed
  kReplaceBackup = 3,   // the old file cannot take the backup name (a read-only file holds it)
  kReplaceInstall = 4,  // the new file cannot take the name (a file stands there, the old file
                        // is read-only, or the rename failed: the old one is back under it)
};

// Creates the temporary file ("w", "wb"); nullptr when it cannot be made.
File* replace_open(const Replace& r, const char* mode);
// Gives up: closes the temporary file and removes it. The old file is untouched.
void replace_abandon(const Replace& r, File* out);
// Ends the rewrite written to `out` (closed on every path): checks it, commits and closes it, and
// puts it in the old file's place. A stale backup is removed first. kReplaced or a failure above.
int replace_close(const Replace& r, File* out);

// Tests: replace_close stops (as if the machine went down) right after step 1 (new file complete
// and closed), 2 (old file under the backup name) or 3 (new file in place). 0: never.
void replace_stop_after_for_tests(int step);

}  // namespace pc::crt
