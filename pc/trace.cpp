#include "pc/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pc/clock.h"
#include "pc/machine.h"

namespace pc {

Trace::~Trace() {
  flush_run();
  close();
}

void Trace::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool Trace::open(const std::string& path, std::string* error) {
  close();
  started_ = false;
  failure_.clear();
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd >= 0) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file_ = ::fdopen(fd, "w");
    if (!file_) ::close(fd);
  }
  if (!file_) {
    if (error) *error = errno == ENXIO ? "a FIFO that nothing reads" : std::strerror(errno);
    return false;
  }
  path_ = path;
  return true;
}

bool Trace::start(std::string_view what, std::string* error) {
  event("start " + std::string(what));
  started_ = true;
  if (failure_.empty()) return true;
  if (error) *error = failure_;
  close();
  return false;
}

void Trace::write_line(const std::string& line) {
  if (keep_) kept_ += line;
  if (!file_) return;
  errno = 0;
  if (std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fflush(file_) == 0)
    return;
  failure_ = errno ? std::strerror(errno) : "write failed";
  if (started_)
    std::fprintf(stderr, "inkpc: cannot write the trace file %s: %s; the trace stops here\n",
                 path_.c_str(), failure_.c_str());
  close();
}

void Trace::flush_run() {
  if (run_what_.empty()) return;
  std::string line = std::to_string(run_ms_) + " " + run_what_ + run_text_ + "\n";
  run_what_.clear();
  run_text_.clear();
  write_line(line);
}

void Trace::event(std::string_view text) {
  if (!enabled()) return;
  flush_run();
  std::string line = std::to_string(m_.clock().now_ms());
  line += ' ';
  line += text;
  line += '\n';
  write_line(line);
}

void Trace::byte_run(std::string_view what, uint8_t b) {
  if (!enabled()) return;
  static const char kHex[] = "0123456789abcdef";
  uint64_t now = m_.clock().now_ms();
  if (run_what_ != what || run_ms_ != now) {
    flush_run();
    run_what_ = std::string(what);
    run_ms_ = now;
  }
  run_text_ += ' ';
  run_text_ += kHex[b >> 4];
  run_text_ += kHex[b & 15];
}

void Trace::bytes(std::string_view what, std::span<const uint8_t> data) {
  if (!enabled()) return;
  static const char kHex[] = "0123456789abcdef";
  std::string text(what);
  for (uint8_t b : data) {
    text += ' ';
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  event(text);
}

}  // namespace pc
