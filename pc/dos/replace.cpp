// A file replaced through a temporary file and a backup name, each step checked and undone on
// failure.
#include "pc/dos/replace.h"

#include "pc/services.h"

namespace pc::crt {

namespace {

int stop_after = 0;

constexpr uint16_t kReadOnly = 0x01, kDirectory = 0x10;

// The attributes of the file under the name; -1 when no file stands there.
int file_attributes(const char* dospath) {
  Regs r;
  r.ax = 0x4300;
  int21(r, const_cast<char*>(dospath));
  return r.cf || (r.cx & kDirectory) ? -1 : r.cx;
}

}  // namespace

File* replace_open(const Replace& r, const char* mode) {
  if (!r.file || !r.temp) return nullptr;
  return fopen(r.temp, mode);
}

void replace_abandon(const Replace& r, File* out) {
  fclose(out);
  remove(r.temp);
}

int replace_close(const Replace& r, File* out) {
  bool ok = ferror(out) == 0 && fcommit(out) == 0;
  ok = fclose(out) == 0 && ok;
  if (!ok) {
    remove(r.temp);
    return kReplaceWrite;
  }
  if (stop_after == 1) return kReplaced;
  // DOS would let the read-only file move to the backup name, and the new one would then stand
  // in its place: that is an overwrite all the same, and a read-only file is never overwritten.
  const int old = file_attributes(r.file);
  if (old >= 0 && (old & kReadOnly)) {
    remove(r.temp);
    return kReplaceInstall;
  }
  bool had_old = r.backup && old >= 0;
  if (had_old) {
    remove(r.backup);
    if (rename(r.file, r.backup) != 0) {
      remove(r.temp);
      return kReplaceBackup;
    }
  }
  if (stop_after == 2) return kReplaced;
  if (rename(r.temp, r.file) != 0) {
    if (had_old) rename(r.backup, r.file);
    remove(r.temp);
    return kReplaceInstall;
  }
  if (stop_after == 3) return kReplaced;
  if (had_old && !r.keep_backup) remove(r.backup);
  return kReplaced;
}

void replace_stop_after_for_tests(int step) {
  stop_after = step;
}

}  // namespace pc::crt
