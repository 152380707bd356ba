#pragma once
// Unpacking a zip archive into a folder of an emulated DOS drive. The whole archive is looked at
// before anything is written: an entry that could land outside the target (see entry_name.h), a
// symbolic-link or device entry, a name that meets a link already in the target, or more than
// 4096 entries refuse the archive, and nothing is unpacked. Each file is then written beside its
// final place under a temporary name of its own, made only if nothing has that name, and renamed
// over its final name only when its data and CRC are whole. Unless asked to go on past a failed
// entry, no file is put in place before every entry is whole: a damaged entry or a drive that
// fills up leaves every file in the target as it was, and what was written for it is removed.
#include <cstdint>
#include <functional>
#include <string>

#include <zip.h>

namespace pc {
class Dos;
}

namespace pkunzjr {

enum Status {
  kDone = 0,         // every entry unpacked
  kEntryFailed = 1,  // an entry was not (damaged data, a write that failed, a file kept): without
                     // keep_going nothing was unpacked, with it the others were
  kUsage = 2,        // bad arguments, no archive, not a zip archive, no target folder
  kRefused = 3,      // a hostile archive, or one of more entries than unpacked: nothing was
};

struct Options {
  bool overwrite = false;           // -o: replace files that exist
  bool keep_going = false;          // -k: put each whole entry in place and go on past failures
  uint64_t max_bytes = UINT64_MAX;  // what the entries may expand to, together
};

// Progress lines (one a file) and error messages, without line ends.
struct Messages {
  std::function<void(const std::string&)> progress;
  std::function<void(const std::string&)> error;
};

// Opens an archive file for reading (false, with the reason, when it is not a whole zip archive).
zip_t* open_archive(const std::string& host_path, std::string* why);

// Unpacks into target, a DOS folder that exists ("C:\QX2740"). The archive stays open.
Status unpack(zip_t* archive, pc::Dos& dos, const std::string& target, const Options& options,
              const Messages& messages);

}  // namespace pkunzjr
