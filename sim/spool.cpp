#include "sim/spool.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace sim {

namespace fs = std::filesystem;

Spool::Spool(std::string output_dir) : dir_(std::move(output_dir)) {}

// Numbers continue past files of earlier runs, so nothing printed before is overwritten.
std::string Spool::next_file(std::string_view kind) {
  if (dir_.empty()) return {};
  std::error_code ec;
  fs::create_directories(dir_, ec);
  for (int tries = 0; tries < 100000; ++tries) {
    char name[64];
    ++counter_;
    std::snprintf(name, sizeof name, "job-%04d-%.*s.txt", counter_, static_cast<int>(kind.size()),
                  kind.data());
    fs::path p = fs::path(dir_) / name;
    if (!fs::exists(fs::symlink_status(p, ec))) return p.string();
  }
  error_ = "no free job file name in " + dir_;
  return {};
}

void Spool::begin(std::string_view kind) {
  end();
  Job job;
  job.kind = kind;
  job.open = true;
  job.file = next_file(kind);
  if (dir_.empty()) ++counter_;
  if (!job.file.empty()) {
    out_.open(job.file, std::ios::binary | std::ios::trunc);
    if (!out_) {
      error_ = "cannot write " + job.file;
      job.file.clear();
    }
  }
  jobs_.push_back(std::move(job));
  while (jobs_.size() > kKeptJobs) jobs_.pop_front();
}

void Spool::append(std::string_view kind, std::string_view text) {
  if (jobs_.empty() || !jobs_.back().open || jobs_.back().kind != kind) begin(kind);
  Job& job = jobs_.back();
  const size_t room = kMaxJobBytes - job.content.size();
  if (text.size() > room) text = text.substr(0, room);
  job.content.append(text);
  if (out_.is_open()) out_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void Spool::print(std::string_view kind, std::string_view content) {
  begin(kind);
  append(kind, content);
  end();
}

void Spool::end() {
  if (out_.is_open()) {
    out_.close();
    if (!out_) error_ = "cannot write " + jobs_.back().file;
  }
  out_.clear();
  if (!jobs_.empty()) jobs_.back().open = false;
}

void Spool::flush() {
  if (out_.is_open()) out_.flush();
}

const Job* Spool::open_job() const {
  return !jobs_.empty() && jobs_.back().open ? &jobs_.back() : nullptr;
}

}  // namespace sim
