// Fuzz target: any words as the command line of inkctl, pkunzjr or tessasim (the first byte picks
// the program, NUL bytes part the words). Each reader must answer --help and --version as its
// help says (inkctl's only when the line asks, in a long or a short option), take a line only
// when what it made of it is one the program can run (a known command with its number of
// arguments, options within their ranges), say why it refuses one, and read what it made,
// written out again as a plain line, back to the same. inkctl's setting
// values must name the label a plain reading of its rule names; pkunzjr's target must become
// its folder in upper case and be refused exactly when a part of it is a device's name.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ctl/args.h"
#include "ctl/commands.h"
#include "ctl/names.h"
#include "panel/printer/settings.h"
#include "sim/command_line.h"
#include "tools/pkunzjr/command_line.h"

namespace fuzz_command_lines {

namespace {

// Words as argv: argv[0] is the program, and the pointers stay valid as long as the words do.
struct Line {
  std::vector<std::string> words;
  std::vector<char*> argv;
  explicit Line(std::vector<std::string> w) : words(std::move(w)) {
    for (std::string& s : words) argv.push_back(s.data());
    argv.push_back(nullptr);
  }
  int argc() const { return int(words.size()); }
  char** data() { return argv.data(); }
};

bool is_question(const std::string& w, bool* help) {
  if (w == "--help" || w == "-h") return *help = true, true;
  if (w == "--version") return *help = false, true;
  return false;
}

// ---- inkctl --------------------------------------------------------------------------------

// Trimmed, blanks collapsed, lower case.
std::string normal(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == ' ' || c == '\t') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += char(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The value a setting's word names: the label it names whole, else the one it begins (a word
// at a time).
bool value_named(const ctl::Setting& s, const std::string& value) {
  if (ctl::takes_number(s)) return true;
  const ctl::Current c = ctl::current(s);
  const std::string want = normal(value);
  int whole = -1, starts = 0, first = -1;
  for (int i = 0; i < c.count; ++i) {
    const char* label = panel::value_label(c.list, i);
    if (!label) break;
    const std::string name = normal(label);
    if (name == want && whole < 0) whole = i;
    if (!want.empty() && name.starts_with(want + " ")) first = starts++ ? first : i;
  }
  const int want_index = want.empty()  ? ctl::kNoValue
                         : whole >= 0  ? whole
                         : starts == 1 ? first
                         : starts == 0 ? ctl::kNoValue
                                       : ctl::kAmbiguous;
  return ctl::find_value(c.list, c.count, value) == want_index;
}

bool inkctl(const std::vector<std::string>& words) {
  Line line(words);
  ctl::Invocation inv;
  ctl::Failure failure;
  const bool ok = ctl::parse_args(line.argc(), line.data(), &inv, &failure);
  // A question is answered before anything else: one asked for is one the line has.
  const ctl::Question asked = inv.question;
  if (asked != ctl::Question::none) {
    bool named = false;
    for (size_t i = 1; i < words.size() && !named; ++i) {
      const std::string& w = words[i];
      // A long option may be cut short to any start it shares with no other.
      const bool long_form = w.size() > 2 && w.starts_with("--") &&
                             (std::string_view("--help").starts_with(w) ||
                              std::string_view("--version").starts_with(w));
      named = long_form || (w.size() > 1 && w[0] == '-' && w[1] != '-' &&
                            w.find_first_of("hV") != std::string::npos);
    }
    if (!named) return false;
  }
  if (!ok) return failure.exit == ctl::kExitUsage && !failure.message.empty();
  if (asked != ctl::Question::none) return true;
  const ctl::Command* c = ctl::find_command(inv.command);
  const int n = int(inv.args.size());
  if (!c || n < c->min_args || n > c->max_args || inv.port < 1 || inv.port > 3) return false;
  if (inv.timeout < 1 || inv.timeout > 3600 || inv.interval < 1 || inv.interval > 3600)
    return false;
  if (inv.count != 0 && (inv.command != "watch" || inv.count < 1 || inv.count > 1000000000))
    return false;
  if (inv.command == "set")
    if (const ctl::Setting* s = ctl::find_setting(inv.args[0]); s && !value_named(*s, inv.args[1]))
      return false;

  // Written out with every option in its long form before "--", it reads back the same.
  std::vector<std::string> again = {"inkctl", "--port", std::to_string(inv.port), "--timeout",
                                    std::to_string(inv.timeout)};
  if (!inv.endpoint.empty()) again.insert(again.end(), {"--endpoint", inv.endpoint});
  if (inv.count) again.insert(again.end(), {"--count", std::to_string(inv.count)});
  if (inv.command == "watch")
    again.insert(again.end(), {"--interval", std::to_string(inv.interval)});
  if (inv.command == "check")
    again.insert(again.end(),
                 {"--warn", std::to_string(inv.warn), "--crit", std::to_string(inv.crit)});
  if (inv.json) again.push_back("--json");
  again.push_back("--");
  again.push_back(inv.command);
  again.insert(again.end(), inv.args.begin(), inv.args.end());
  Line back(again);
  ctl::Invocation inv2;
  if (!ctl::parse_args(back.argc(), back.data(), &inv2, &failure)) return false;
  return inv2.command == inv.command && inv2.args == inv.args && inv2.port == inv.port &&
         inv2.endpoint == inv.endpoint && inv2.json == inv.json && inv2.count == inv.count &&
         inv2.timeout == inv.timeout && inv2.interval == inv.interval && inv2.warn == inv.warn &&
         inv2.crit == inv.crit;
}

// ---- pkunzjr -------------------------------------------------------------------------------

bool device_part(std::string part) {
  static const char* const kDevices[] = {"CON",  "PRN",    "AUX",   "NUL",   "COM1",
                                         "COM2", "COM3",   "COM4",  "LPT1",  "LPT2",
                                         "LPT3", "CLOCK$", "BIDI1", "BIDI2", "BIDI3"};
  part = part.substr(0, part.find('.'));
  while (!part.empty() && part.back() == ' ') part.pop_back();
  for (char& c : part) c = char(std::toupper(static_cast<unsigned char>(c)));
  for (const char* d : kDevices)
    if (part == d) return true;
  return false;
}

bool folder_of(const std::string& target) {
  const std::string folder = pkunzjr::folder_path(target);
  std::string want = target;
  while (want.size() > 3 && (want.back() == '\\' || want.back() == '/')) want.pop_back();
  for (char& c : want)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  if (folder != want || pkunzjr::folder_path(folder) != folder) return false;
  bool device = false;
  for (size_t start = 0; start <= folder.size();) {
    size_t cut = folder.find_first_of("\\/:", start);
    if (cut == std::string::npos) cut = folder.size();
    device = device || device_part(folder.substr(start, cut - start));
    start = cut + 1;
  }
  return pkunzjr::names_a_device(folder) == device;
}

bool pkunzjr_line(const std::vector<std::string>& words) {
  Line line(words);
  const pkunzjr::CommandLine got = pkunzjr::read_command_line(line.argc(), line.data());
  using Ask = pkunzjr::CommandLine::Ask;
  Ask want = Ask::none;
  for (size_t i = 1; i < words.size() && want == Ask::none; ++i)
    if (bool help = false; is_question(words[i], &help)) want = help ? Ask::help : Ask::version;
  if (got.ask != want) return false;
  if (want != Ask::none) return true;
  // Options anywhere; the first two other words are the archive and the target.
  std::vector<std::string> plain;
  bool overwrite = false, keep = false, unknown = false;
  for (size_t i = 1; i < words.size() && !unknown && plain.size() < 3; ++i) {
    const std::string& w = words[i];
    if (w == "-o" || w == "-O")
      overwrite = true;
    else if (w == "-k" || w == "-K")
      keep = true;
    else if (w.starts_with('-'))
      unknown = true;
    else
      plain.push_back(w);
  }
  if (unknown || plain.size() != 2) return !got.error.empty();
  if (!got.error.empty() || got.archive != plain[0] || got.target != plain[1] ||
      got.options.overwrite != overwrite || got.options.keep_going != keep)
    return false;
  // The same line with its options after the words.
  std::vector<std::string> again = {"pkunzjr", got.archive, got.target};
  if (keep) again.push_back("-k");
  if (overwrite) again.push_back("-O");
  Line back(again);
  const pkunzjr::CommandLine got2 = pkunzjr::read_command_line(back.argc(), back.data());
  return got2.error.empty() && got2.archive == got.archive && got2.target == got.target &&
         got2.options.overwrite == overwrite && got2.options.keep_going == keep &&
         folder_of(got.target);
}

// ---- tessasim ------------------------------------------------------------------------------

bool tessasim(const std::vector<std::string>& words) {
  Line line(words);
  using Mode = sim::CommandLine::Mode;
  const sim::CommandLine got = sim::read_command_line(line.argc(), line.data());
  const bool ctl = words.size() >= 2 && words[1] == "ctl";
  Mode want = ctl ? Mode::ctl : Mode::daemon;
  if (!ctl || words.size() == 3)
    for (size_t i = 1; i < words.size() && (want == Mode::ctl || want == Mode::daemon); ++i)
      if (bool help = false; is_question(words[i], &help)) want = help ? Mode::help : Mode::version;
  // A daemon's line is misused at its first word that is not an option with its value; ctl's
  // when it has no words.
  std::string misused;
  bool is_misused = false;
  if (want == Mode::daemon)
    for (size_t i = 1; i < words.size() && !is_misused; ++i) {
      const std::string& w = words[i];
      if ((w == "--socket" || w == "--output" || w == "--state" || w == "--words") &&
          i + 1 < words.size())
        ++i;
      else
        misused = w, is_misused = true;
    }
  // ctl's words: all after it, blank-joined, but for a --socket and its path before the first
  // word that is not empty.
  std::string joined;
  for (size_t i = 2; want == Mode::ctl && i < words.size(); ++i) {
    if (words[i] == "--socket" && i + 1 < words.size() && joined.empty())
      ++i;
    else
      joined += (joined.empty() ? "" : " ") + words[i];
  }
  if (want == Mode::ctl) is_misused = joined.empty();
  if (want == Mode::ctl && !is_misused && got.words != joined) return false;
  if (got.mode == Mode::misused)
    return !got.problem.empty() && is_misused && (want == Mode::ctl || got.argument == misused);
  if (got.mode != want || is_misused) return false;
  std::vector<std::string> again = {"tessasim"};
  if (want == Mode::ctl) {
    if (got.words.empty()) return false;
    again.insert(again.end(), {"ctl", "--socket", got.socket, got.words});
  } else if (want == Mode::daemon) {
    again.insert(again.end(),
                 {"--socket", got.socket, "--output", got.output, "--state", got.state_file});
    for (const std::string& s : got.start_words) again.insert(again.end(), {"--words", s});
  } else {
    return true;
  }
  Line back(again);
  const sim::CommandLine got2 = sim::read_command_line(back.argc(), back.data());
  return got2.mode == got.mode && got2.socket == got.socket && got2.output == got.output &&
         got2.state_file == got.state_file && got2.start_words == got.start_words &&
         got2.words == got.words;
}

}  // namespace

// One input; false when a property does not hold.
bool one(const uint8_t* data, size_t size) {
  if (size == 0) return true;
  static const char* const kPrograms[] = {"inkctl", "pkunzjr", "tessasim"};
  const int program = data[0] % 3;
  std::vector<std::string> words = {kPrograms[program]};
  std::string word;
  for (size_t i = 1; i <= size && words.size() < 24; ++i) {
    if (i == size || data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += char(data[i]);
    }
  }
  if (size == 1) words.pop_back();  // no words at all
  switch (program) {
    case 0:
      return inkctl(words);
    case 1:
      return pkunzjr_line(words);
    default:
      return tessasim(words);
  }
}

}  // namespace fuzz_command_lines

#ifndef INK_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_command_lines::one(data, size)) __builtin_trap();
  return 0;
}
#endif
