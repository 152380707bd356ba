#pragma once
// The headless front-end's automation script: one command a line, "#" starts a comment.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

struct ScriptCommand {
  enum Kind { key, type, mouse, click, down, up, wait, snap, sim };
  Kind kind = key;
  int line = 0;
  uint16_t word = 0;  // key
  std::string text;   // key: its name; type: the characters; snap: the file; sim: the words
  int x = 0, y = 0;   // mouse, click
  int button = 0;     // click, down, up: 0 left, 1 right
  uint32_t ms = 0;    // wait
};

// The largest wait accepted (a day) and the largest coordinate (the driver clamps to the screen).
constexpr uint32_t kScriptMaxWaitMs = 86400000;
constexpr int kScriptMaxCoordinate = 32767;
// The largest script file read: about fifty thousand lines.
constexpr size_t kScriptMaxBytes = 1 << 20;

// Parses a whole script. false and *error ("line N: ...") at the first malformed line.
bool parse_script(std::string_view text, std::vector<ScriptCommand>* out, std::string* error);

}  // namespace pc
