/*
 * Translates between the text of a WebSocket frame and the values the server works with. Parsing
 * first splits a message into words, then matches verb, word count and arguments together, so one
 * bad part refuses the whole message. The caller's ClientMessage is written only on success. The
 * builders below go the other way and join their arguments with single spaces.
 */
#include "pc/frontend/web/protocol.h"

#include <vector>

#include "pc/frontend/keymap.h"

namespace pc::web {

namespace {

// The longest messages, down and up, have a verb and three numbers.
constexpr size_t kMaxWords = 4;
constexpr size_t kMaxCode = 24;  // "NumpadDecimal" and the like

// Four digits at most keep n within 9999, so it cannot overflow before the check against max. "0"
// passes, "07" does not, and *out stays untouched on failure.
bool number(std::string_view s, int max, int* out) {
  if (s.empty() || s.size() > 4 || (s.size() > 1 && s[0] == '0')) return false;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n > max) return false;
  *out = n;
  return true;
}

bool code_name(std::string_view s) {
  if (s.empty() || s.size() > kMaxCode) return false;
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

}  // namespace

bool parse_client_message(std::string_view text, ClientMessage* out) {
  if (text.empty() || text.size() > kMaxClientMessage) return false;
  std::vector<std::string_view> w;
  // "move 5 7" is cut at offsets 0, 5 and 7. A leading, doubled or trailing space yields an empty
  // word and is refused.
  for (size_t at = 0;;) {
    size_t sp = text.find(' ', at);
    std::string_view word = text.substr(at, sp == std::string_view::npos ? sp : sp - at);
    if (word.empty() || w.size() == kMaxWords) return false;
    w.push_back(word);
    if (sp == std::string_view::npos) break;
    at = sp + 1;
  }
  ClientMessage m;
  int flags = 0;
  const std::string_view verb = w[0];
  if (verb == "key" && w.size() == 3 && code_name(w[1]) && number(w[2], 127, &flags)) {
    m.kind = ClientMessage::key;
    m.flags = uint8_t(flags);
    const PhysicalKey* k = physical_key_by_code(w[1]);
    // A well-formed code without a known key is still accepted: word is 0 and the flags count.
    m.word = k ? bios_word_of(*k, m.flags) : 0;
  } else if (verb == "mods" && w.size() == 2 && number(w[1], 127, &flags)) {
    m.kind = ClientMessage::mods;
    m.flags = uint8_t(flags);
  } else if (verb == "move" && w.size() == 3 && number(w[1], kMaxCoordinate, &m.x) &&
             number(w[2], kMaxCoordinate, &m.y)) {
    m.kind = ClientMessage::move;
  } else if ((verb == "down" || verb == "up") && w.size() == 4 && number(w[1], 2, &m.button) &&
             number(w[2], kMaxCoordinate, &m.x) && number(w[3], kMaxCoordinate, &m.y)) {
    m.kind = verb == "down" ? ClientMessage::down : ClientMessage::up;
  } else if (verb == "drive" && w.size() == 1) {
    m.kind = ClientMessage::drive;
  } else if (verb == "release" && w.size() == 1) {
    m.kind = ClientMessage::release;
  } else {
    return false;
  }
  *out = m;
  return true;
}

std::string state_message(bool driver, bool driven, size_t asking, bool asked) {
  // A watcher who has asked, with a driver present and two asking, gets "state watcher 1 2 1".
  return std::string("state ") + (driver ? "driver " : "watcher ") + (driven ? "1 " : "0 ") +
         std::to_string(asking) + (asked ? " 1" : " 0");
}

std::string title_message(std::string_view name) {
  std::string n(name);
  // The cast keeps bytes from 0x80 up, so UTF-8 names survive; as signed chars they would compare
  // below 0x21 and become underscores.
  for (char& c : n)
    if (c == ' ' || static_cast<unsigned char>(c) < 0x21 || c == 0x7F) c = '_';
  return "title " + n;
}

std::string tone_message(unsigned hz, unsigned ms) {
  return "tone " + std::to_string(hz) + " " + std::to_string(ms);
}

std::string bye_message(std::string_view why) {
  return "bye " + std::string(why);
}

}  // namespace pc::web
