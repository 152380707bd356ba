// Fuzz target: any bytes as the simulated printer's state and fault words (tessasim ctl, the
// script's `sim`, the [sim] settings). Words given as one text must act as the same lines given
// one at a time, up to the first refused one; a refused line must leave the printer as it was;
// and the state the "status" word reports must, given back as "key = value" words to a fresh
// printer, read back the same.
#include <cstdint>
#include <string>
#include <string_view>

#include "sim/engine.h"

namespace fuzz_words {

namespace {

// What a word can change: the conditions and settings the status shows, the commands and jobs.
std::string state(const sim::Engine& e) {
  return e.status_text() + "|" + std::to_string(e.received().size()) + "|" +
         std::to_string(e.jobs().size()) + "|" + std::to_string(e.queued());
}

// The status lines that are words themselves: from "paper" to "id".
std::string word_lines(const std::string& status) {
  const size_t id = status.find("\nid ");
  return status.substr(0, status.find('\n', id + 1) + 1);
}

// The same lines as "key = value" words, the form that keeps a value beginning with "=".
std::string as_settings(const std::string& lines) {
  std::string out;
  for (size_t at = 0; at < lines.size();) {
    const size_t blank = lines.find(' ', at), nl = lines.find('\n', at);
    out += lines.substr(at, blank - at) + " = " + lines.substr(blank + 1, nl - blank);
    at = nl + 1;
  }
  return out;
}

}  // namespace

// One input; false when a property does not hold.
bool one(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  sim::Engine whole, by_line;
  std::string reply;
  const bool ok = whole.control(text, &reply);
  if (reply.size() > text.size() + 4096) return false;

  bool line_ok = true;
  std::string replies;
  for (std::string_view rest = text; line_ok && !rest.empty();) {
    const size_t nl = rest.find('\n');
    const std::string_view line = rest.substr(0, nl);
    rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
    const std::string before = state(by_line);
    std::string answer = "left as it was";
    line_ok = by_line.control(line, &answer);
    if (!line_ok && (answer.empty() || state(by_line) != before)) return false;
    if (!answer.empty()) replies += (replies.empty() ? "" : "\n") + answer;
  }
  if (ok != line_ok || reply != replies || state(whole) != state(by_line)) return false;

  std::string status;
  if (!whole.control("status", &status) || status != whole.status_text()) return false;
  sim::Engine fresh;
  std::string why;
  if (!fresh.control(as_settings(word_lines(status)), &why)) return false;
  return word_lines(fresh.status_text()) == word_lines(status);
}

}  // namespace fuzz_words

#ifndef INK_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_words::one(data, size)) __builtin_trap();
  return 0;
}
#endif
