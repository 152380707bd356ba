#pragma once
// The machine-readable trace: one event a line, clock time in milliseconds first
// ("1234 tone 850 100", "2000 bidi1 write a5 00 07 ...", "5000 exit 0").
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace pc {

class Machine;

class Trace {
 public:
  explicit Trace(Machine& m) : m_(m) {}
  ~Trace();
  // Creates (or truncates) the file; false and *error (the reason) when it cannot be created.
  // A FIFO without a reader is refused rather than waited for.
  bool open(const std::string& path, std::string* error = nullptr);
  // The first line, "<ms> start <what>", written at once so that a file that takes no bytes is
  // found before the program runs: false and *error then, and the trace is off. A line that
  // cannot be written later is reported on stderr once; the lines after it are lost.
  bool start(std::string_view what, std::string* error);
  bool enabled() const { return file_ != nullptr || keep_; }
  // Tests keep the lines in memory instead of (or besides) a file.
  void keep_in_memory(bool on) { keep_ = on; }
  const std::string& kept() {
    flush_run();
    return kept_;
  }

  void event(std::string_view text);                                 // "<ms> text"
  void bytes(std::string_view what, std::span<const uint8_t> data);  // "<ms> what a5 00 ..."
  // One byte of a run: consecutive bytes with the same `what` at the same millisecond, with no
  // other event between them, share one line (the BIOS printer service sends a byte a call).
  void byte_run(std::string_view what, uint8_t b);

 private:
  Machine& m_;
  std::FILE* file_ = nullptr;
  std::string path_;
  bool started_ = false;
  std::string failure_;  // why the last line could not be written
  bool keep_ = false;
  std::string kept_;
  std::string run_what_;
  std::string run_text_;
  uint64_t run_ms_ = 0;
  void flush_run();
  void write_line(const std::string& line);
  void close();
};

}  // namespace pc
