// Fuzz target: any bytes as a headless automation script. A script the parser takes must hold
// only commands inside their limits, on lines in order, and read back to the same commands when
// written out again; one it refuses must be refused at a line that fails alone, after lines
// that parse alone. Key names other than one character must mean the same in any letter case.
#include <cctype>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/frontend/keynames.h"
#include "pc/frontend/script.h"

namespace fuzz_script {

namespace {

using pc::ScriptCommand;

std::string written(const ScriptCommand& c) {
  const char* button = c.button ? "right" : "left";
  switch (c.kind) {
    case ScriptCommand::key:
      return "key " + c.text;
    case ScriptCommand::type:
      return "type " + c.text;
    case ScriptCommand::mouse:
      return "mouse " + std::to_string(c.x) + " " + std::to_string(c.y);
    case ScriptCommand::click:
      return "click " + std::to_string(c.x) + " " + std::to_string(c.y) + " " + button;
    case ScriptCommand::down:
      return std::string("down ") + button;
    case ScriptCommand::up:
      return std::string("up ") + button;
    case ScriptCommand::wait:
      return "wait " + std::to_string(c.ms);
    case ScriptCommand::snap:
      return "snap " + c.text;
    case ScriptCommand::sim:
      return "sim " + c.text;
  }
  return "";
}

bool same(const ScriptCommand& a, const ScriptCommand& b) {
  return a.kind == b.kind && a.word == b.word && a.text == b.text && a.x == b.x && a.y == b.y &&
         a.button == b.button && a.ms == b.ms;
}

std::string swap_case(std::string_view s) {
  std::string r(s);
  for (char& c : r) {
    const unsigned char u = static_cast<unsigned char>(c);
    c = char(std::islower(u) ? std::toupper(u) : std::tolower(u));
  }
  return r;
}

bool inside_limits(const ScriptCommand& c) {
  if (c.x < 0 || c.x > pc::kScriptMaxCoordinate || c.y < 0 || c.y > pc::kScriptMaxCoordinate ||
      c.ms > pc::kScriptMaxWaitMs || (c.button != 0 && c.button != 1))
    return false;
  switch (c.kind) {
    case ScriptCommand::key:
      if (c.text.size() > 1 && pc::key_word_by_name(swap_case(c.text)) != c.word) return false;
      return c.word != 0 && c.word == pc::key_word_by_name(c.text) &&
             pc::key_by_name(c.text).word == c.word;
    case ScriptCommand::type:
      for (char ch : c.text)
        if (!pc::key_word_for_char(ch) || pc::key_for_char(ch).word != pc::key_word_for_char(ch))
          return false;
      return !c.text.empty();
    case ScriptCommand::snap:
    case ScriptCommand::sim:
      return !c.text.empty() && c.text.find('\n') == std::string::npos;
    default:
      return true;
  }
}

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    lines.push_back(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
  }
  return lines;
}

}  // namespace

// One input; false when a property does not hold.
bool one(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> lines = lines_of(text);
  std::vector<ScriptCommand> cmds;
  std::string error;
  const bool ok = pc::parse_script(text, &cmds, &error);
  int last = 0;
  for (const ScriptCommand& c : cmds) {
    if (c.line <= last || c.line > int(lines.size()) || !inside_limits(c)) return false;
    last = c.line;
  }
  if (!ok) {
    int n = 0;
    if (!error.starts_with("line ")) return false;
    std::from_chars(error.data() + 5, error.data() + error.size(), n);
    if (n < 1 || n > int(lines.size())) return false;
    // The lines before it parse alone, to the commands already made; the line fails alone.
    std::string before;
    for (int i = 0; i < n - 1; ++i) before.append(lines[size_t(i)]).append("\n");
    std::vector<ScriptCommand> head, alone;
    std::string e;
    if (!pc::parse_script(before, &head, &e) || head.size() != cmds.size()) return false;
    for (size_t i = 0; i < head.size(); ++i)
      if (!same(head[i], cmds[i]) || head[i].line != cmds[i].line) return false;
    const std::string why = error.substr(error.find(": "));
    return !pc::parse_script(lines[size_t(n - 1)], &alone, &e) && e == "line 1" + why;
  }
  // Written out, one command a line, the script reads back the same.
  std::string out;
  for (const ScriptCommand& c : cmds) out += written(c) + "\n";
  std::vector<ScriptCommand> again;
  std::string e;
  if (!pc::parse_script(out, &again, &e) || again.size() != cmds.size()) return false;
  for (size_t i = 0; i < cmds.size(); ++i)
    if (!same(again[i], cmds[i]) || again[i].line != int(i) + 1) return false;
  return true;
}

}  // namespace fuzz_script

#ifndef INK_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_script::one(data, size)) __builtin_trap();
  return 0;
}
#endif
