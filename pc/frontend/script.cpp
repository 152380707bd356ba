#include "pc/frontend/script.h"

#include <cctype>

#include "pc/frontend/keynames.h"
#include "pc/settings.h"
#include "util/text.h"

namespace pc {

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// Splits on blanks; a word starting with "#" and everything after it is a comment.
std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && is_space(s[i])) ++i;
    if (i >= s.size() || s[i] == '#') break;
    size_t start = i;
    while (i < s.size() && !is_space(s[i])) ++i;
    out.push_back(s.substr(start, i - start));
  }
  return out;
}

bool number(std::string_view s, long long max, long long* out) {
  if (s.empty() || s.size() > 12) return false;
  long long n = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    n = n * 10 + (c - '0');
  }
  if (n > max) return false;
  *out = n;
  return true;
}

bool button(std::string_view s, int* out) {
  if (s == "left") return *out = 0, true;
  if (s == "right") return *out = 1, true;
  return false;
}

// One line into cmd; an error text when it is malformed.
std::string parse_line(std::string_view verb, std::string_view rest, ScriptCommand* cmd) {
  std::vector<std::string_view> args = words(rest);
  auto point = [&](size_t at) -> std::string {
    long long x, y;
    if (args.size() < at + 2 || !number(args[at], kScriptMaxCoordinate, &x) ||
        !number(args[at + 1], kScriptMaxCoordinate, &y))
      return "expected two pixel coordinates";
    cmd->x = int(x), cmd->y = int(y);
    return "";
  };
  if (verb == "key") {
    if (args.empty()) {
      // "key #" names the character, not a comment.
      std::string_view t = util::trim(rest);
      if (t.empty()) return "key needs a key name";
      args.push_back(t.substr(0, 1));
      const std::string_view more = util::trim(t.substr(1));
      if (!more.empty() && more[0] != '#') return "one key name a line";
    } else if (args.size() > 1) {
      return "one key name a line";
    }
    cmd->kind = ScriptCommand::key;
    cmd->word = key_word_by_name(args[0]);
    cmd->text = std::string(args[0]);  // the name says which modifiers are held
    if (!cmd->word) return "unknown key \"" + quoted(args[0]) + "\"";
    return "";
  }
  if (verb == "type") {
    std::string_view text = rest;
    while (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (text.empty()) return "type needs text";
    for (char c : text)
      if (!key_word_for_char(c))
        return "cannot type character " + std::to_string(static_cast<unsigned char>(c)) +
               " on a US keyboard";
    cmd->kind = ScriptCommand::type;
    cmd->text = std::string(text);
    return "";
  }
  if (verb == "mouse") {
    cmd->kind = ScriptCommand::mouse;
    std::string e = point(0);
    if (e.empty() && args.size() != 2) e = "expected: mouse <x> <y>";
    return e;
  }
  if (verb == "click") {
    cmd->kind = ScriptCommand::click;
    std::string e = point(0);
    if (!e.empty()) return e;
    if (args.size() > 3 || (args.size() == 3 && !button(args[2], &cmd->button)))
      return "expected: click <x> <y> [left|right]";
    return "";
  }
  if (verb == "down" || verb == "up") {
    cmd->kind = verb == "down" ? ScriptCommand::down : ScriptCommand::up;
    if (args.size() != 1 || !button(args[0], &cmd->button))
      return "expected: " + std::string(verb) + " left|right";
    return "";
  }
  if (verb == "wait") {
    long long ms;
    if (args.size() != 1 || !number(args[0], kScriptMaxWaitMs, &ms))
      return "expected: wait <milliseconds>, at most " + std::to_string(kScriptMaxWaitMs);
    cmd->kind = ScriptCommand::wait;
    cmd->ms = uint32_t(ms);
    return "";
  }
  if (verb == "snap") {
    if (args.size() != 1) return "expected: snap <file.png>";
    cmd->kind = ScriptCommand::snap;
    cmd->text = std::string(args[0]);
    return "";
  }
  if (verb == "sim") {
    std::string_view text = util::trim(rest);
    if (text.empty()) return "sim needs the words of a printer command";
    cmd->kind = ScriptCommand::sim;
    cmd->text = std::string(text);
    return "";
  }
  return "unknown command \"" + quoted(verb) + "\"";
}

}  // namespace

bool parse_script(std::string_view text, std::vector<ScriptCommand>* out, std::string* error) {
  out->clear();
  int lineno = 0;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++lineno;
    line = util::trim_front(line);
    if (line.empty() || line.front() == '#') continue;
    size_t end = 0;
    while (end < line.size() && !is_space(line[end])) ++end;
    std::string_view verb = line.substr(0, end);
    // One blank separates the command from its argument; `type` keeps every other character.
    std::string_view rest = end < line.size() ? line.substr(end + 1) : std::string_view();
    ScriptCommand cmd;
    cmd.line = lineno;
    std::string e = parse_line(verb, rest, &cmd);
    if (!e.empty()) {
      if (error) *error = "line " + std::to_string(lineno) + ": " + e;
      return false;
    }
    out->push_back(std::move(cmd));
  }
  return true;
}

}  // namespace pc
