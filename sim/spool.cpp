#include "sim/spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace sim {

namespace fs = std::filesystem;

Spool::Spool(std::string output_dir, int name_tries)
    : dir_(std::move(output_dir)), name_tries_(name_tries) {}

Spool::~Spool() {
  if (out_) std::fclose(out_);
}

void Spool::fail(std::string text) {
  error_ = std::move(text);
  if (report_)
    report_(error_);
  else
    std::fprintf(stderr, "simulated printer: %s\n", error_.c_str());
}

// Numbers continue past files of earlier runs, so nothing printed before is overwritten. The
// file is made new here, never opened through a name someone else has put there (a link).
std::FILE* Spool::create(std::string_view kind, std::string* path) {
  std::error_code ec;
  fs::create_directories(dir_, ec);
  for (int tries = 0; tries < name_tries_; ++tries) {
    char name[64];
    ++counter_;
    std::snprintf(name, sizeof name, "job-%04d-%.*s.txt", counter_, static_cast<int>(kind.size()),
                  kind.data());
    *path = (fs::path(dir_) / name).string();
    const int fd = open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      if (std::FILE* f = fdopen(fd, "wb")) return f;
      close(fd);
    }
    if (fd >= 0 || errno != EEXIST) {
      fail("cannot write " + *path + ": " + std::strerror(errno));
      path->clear();
      return nullptr;
    }
  }
  fail("no free job file name in " + dir_ + " (" + std::to_string(name_tries_) +
       " numbers taken); the job is kept in memory only");
  path->clear();
  return nullptr;
}

void Spool::begin(std::string_view kind) {
  end();
  Job job;
  job.kind = kind;
  job.open = true;
  if (dir_.empty())
    ++counter_;
  else
    out_ = create(kind, &job.file);
  jobs_.push_back(std::move(job));
  while (jobs_.size() > kKeptJobs) jobs_.pop_front();
}

void Spool::append(std::string_view kind, std::string_view text) {
  if (jobs_.empty() || !jobs_.back().open || jobs_.back().kind != kind) begin(kind);
  Job& job = jobs_.back();
  const size_t room = kMaxJobBytes - job.content.size();
  if (text.size() > room) text = text.substr(0, room);
  job.content.append(text);
  if (out_ && std::fwrite(text.data(), 1, text.size(), out_) != text.size()) {
    std::fclose(out_);
    out_ = nullptr;
    fail("cannot write " + job.file);
  }
}

void Spool::print(std::string_view kind, std::string_view content) {
  begin(kind);
  append(kind, content);
  end();
}

void Spool::end() {
  if (out_) {
    const bool ok = std::fclose(out_) == 0;
    out_ = nullptr;
    if (!ok) fail("cannot write " + jobs_.back().file);
  }
  if (!jobs_.empty()) jobs_.back().open = false;
}

void Spool::flush() {
  if (out_ && std::fflush(out_) != 0) {
    std::fclose(out_);
    out_ = nullptr;
    fail("cannot write " + jobs_.back().file);
  }
}

const Job* Spool::open_job() const {
  return !jobs_.empty() && jobs_.back().open ? &jobs_.back() : nullptr;
}

}  // namespace sim
