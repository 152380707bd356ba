#pragma once
// What the printer prints: one job a text file in the output folder (when one is set), and the
// most recent jobs in memory for inspection. A problem with the folder is told at once, as it
// happens; the job is still kept in memory.
#include <cstddef>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace sim {

struct Job {
  std::string kind;     // "self-test", "alignment-black", "alignment-colour", "text", "hex"
  std::string file;     // full path of its file, "" when kept in memory only
  std::string content;  // as written to the file (capped at kMaxJobBytes)
  bool open = false;    // still receiving data
};

class Spool {
 public:
  static constexpr size_t kMaxJobBytes = 4u << 20;  // a runaway job stops growing here
  static constexpr size_t kKeptJobs = 64;
  static constexpr int kNameTries = 100000;  // job numbers looked at for a free name

  explicit Spool(std::string output_dir, int name_tries = kNameTries);
  ~Spool();
  Spool(const Spool&) = delete;
  Spool& operator=(const Spool&) = delete;

  void print(std::string_view kind, std::string_view content);  // a whole job at once
  void append(std::string_view kind, std::string_view text);    // opens a job of that kind
  void end();                                                   // ends the open job, if any
  void flush();                                                 // makes the open job's file current
  const Job* open_job() const;
  const std::deque<Job>& jobs() const { return jobs_; }
  int printed() const { return counter_; }
  const std::string& error() const { return error_; }  // last file error, "" when none
  // Told each problem with the folder as it happens; unset, it goes to standard error.
  void set_report(std::function<void(const std::string&)> report) { report_ = std::move(report); }

 private:
  void begin(std::string_view kind);
  std::FILE* create(std::string_view kind, std::string* path);
  void fail(std::string text);

  std::string dir_;
  std::function<void(const std::string&)> report_;
  int name_tries_;
  std::deque<Job> jobs_;
  std::FILE* out_ = nullptr;
  int counter_ = 0;
  std::string error_;
};

}  // namespace sim
