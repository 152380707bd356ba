#include "pc/trace.h"

#include "pc/clock.h"
#include "pc/machine.h"

namespace pc {

Trace::~Trace() {
  flush_run();
  if (file_) std::fclose(file_);
}

bool Trace::open(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void Trace::write_line(const std::string& line) {
  if (keep_) kept_ += line;
  if (file_) {
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
  }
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
