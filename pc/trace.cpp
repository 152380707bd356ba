#include "pc/trace.h"

#include "pc/clock.h"
#include "pc/machine.h"

namespace pc {

Trace::~Trace() {
  if (file_) std::fclose(file_);
}

bool Trace::open(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void Trace::event(std::string_view text) {
  if (!enabled()) return;
  std::string line = std::to_string(m_.clock().now_ms());
  line += ' ';
  line += text;
  line += '\n';
  if (keep_) kept_ += line;
  if (file_) {
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
  }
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
