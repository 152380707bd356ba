#pragma once
// What the simulated printer keeps between runs, as a real one keeps its settings: the settings
// in its own codes and the ink counters, in a small text file. A file that cannot be read as this
// version's is moved aside under a name of its own (never over another file) and the printer
// starts from the factory state. A save goes to a temporary file in the same folder that is
// committed to the disk and then renamed over the old one, so the file is always whole.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "sim/state.h"

namespace sim {

struct Kept {
  PrinterSettings settings;
  uint8_t ink[4] = {7, 7, 7, 7};
  bool operator==(const Kept&) const = default;
};

// The file's text, and back; false and *why (with the line) for text that is not this version's.
std::string kept_text(const Kept& k);
bool parse_kept(std::string_view text, Kept* out, std::string* why);

// How a save reaches the disk: write(2), unless a test stands in.
struct KeepIo {
  ssize_t (*write)(int fd, const void* data, size_t n) = nullptr;
};

class StateFile {
 public:
  static constexpr size_t kMaxBytes = 64 * 1024;

  // report is told each problem (a file put aside, a save that failed); unset, standard error.
  StateFile(std::string path, std::function<void(const std::string&)> report = {},
            const KeepIo& io = {});
  const std::string& path() const { return path_; }

  // The kept state into *out: true when the file held one. A missing file is a printer that
  // keeps nothing yet; one that cannot be read as a state is put aside and said.
  bool load(Kept* out);
  // Replaces the file with k; false (said) when it cannot, the old file left as it was.
  bool save(const Kept& k);

 private:
  void tell(const std::string& text) const;
  void put_aside(const std::string& why);

  std::string path_;
  std::function<void(const std::string&)> report_;
  ssize_t (*write_)(int, const void*, size_t);
  bool failing_ = false;  // a failed save is said once, until one succeeds
};

}  // namespace sim
