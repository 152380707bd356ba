// Options may stand before or after the command and "--" ends them, as getopt_long has it: a
// word that begins with "-" is an option, so a negative number is refused as one.
#include "ctl/args.h"

#include <getopt.h>

#include <charconv>
#include <filesystem>
#include <vector>

#include "pc/settings.h"

namespace ctl {

bool whole_number(std::string_view t, long lo, long hi, long* out) {
  long v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || p != t.data() + t.size() || v < lo || v > hi) return false;
  *out = v;
  return true;
}

namespace {

constexpr long kMaxSeconds = 3600;

// "auto", "sim", "none", "sim:" (the daemon's default socket), or one of the kinds that carry a
// path.
bool endpoint_known(std::string_view endpoint) {
  if (endpoint == "auto" || endpoint == "sim" || endpoint == "sim:" || endpoint == "none")
    return true;
  for (std::string_view kind : {"sim:", "usblp:", "file:"})
    if (endpoint.size() > kind.size() && endpoint.substr(0, kind.size()) == kind) return true;
  return false;
}

// A port as "2" or as its name "LPT2", in any letter case.
bool port_number(std::string_view t, long* out) {
  if (t.size() > 3 && pc::lower(t.substr(0, 3)) == "lpt") t.remove_prefix(3);
  return whole_number(t, 1, 3, out);
}

const Option kOptions[] = {
    {'p', "port", "takes 1, 2, 3 or LPT1, LPT2, LPT3", "1 2 3 LPT1 LPT2 LPT3"},
    {'e', "endpoint", "takes auto, sim, sim:<socket>, usblp:<device>, file:<path> or none",
     "auto sim sim: usblp: file: none"},
    {'s', "sim", "", ""},
    {'j', "json", "", ""},
    {'t', "timeout", "takes a number of seconds from 1 to 3600", ""},
    {'n', "count", "takes a number of reports from 1 on", ""},
    {'i', "interval", "takes a number of seconds from 1 to 3600", ""},
    {'w', "warn", "takes an ink level from 0 to 7", "0 1 2 3 4 5 6 7"},
    {'c', "crit", "takes an ink level from 0 to 7", "0 1 2 3 4 5 6 7"},
    {'h', "help", "", ""},
    {'V', "version", "", ""},
};

const Option* option_of(int letter) {
  for (const Option& s : kOptions)
    if (s.letter == letter) return &s;
  return nullptr;
}

std::string shown(const Option& s) {
  return std::string("--") + s.name;
}

// The value of option s into *inv; false when it is not one the option takes.
bool take(const Option& s, const char* value, Invocation* inv) {
  long n = 0;
  switch (s.letter) {
    case 'p':
      if (!port_number(value, &n)) return false;
      inv->port = int(n);
      return true;
    case 'e':
      if (!endpoint_known(value)) return false;
      inv->endpoint = value;
      return true;
    case 't':
      return whole_number(value, 1, kMaxSeconds, &inv->timeout);
    case 'n':
      return whole_number(value, 1, 1000000000, &inv->count);
    case 'i':
      return whole_number(value, 1, kMaxSeconds, &inv->interval);
    case 'w':
      return whole_number(value, 0, 7, &inv->warn);
    case 'c':
      return whole_number(value, 0, 7, &inv->crit);
    case 'j':
      inv->json = true;
      return true;
    case 's':
      inv->endpoint = "sim";  // the simulated printer, as --endpoint sim
      return true;
    case 'h':
      if (inv->question == Question::none) inv->question = Question::help;
      return true;
    case 'V':
      if (inv->question == Question::none) inv->question = Question::version;
      return true;
  }
  return false;
}

// Every option on the line, in order, whatever fails: the first failure goes to *failure, and
// the words that are no options to *words. The letters given are set in *given.
void scan(int argc, char** argv, Invocation* inv, std::string* failure,
          std::vector<std::string>* words, std::string* given) {
  std::vector<option> longs;
  std::string letters = ":";  // a missing value is told apart from an unknown option
  for (const Option& s : kOptions) {
    longs.push_back({s.name, *s.takes ? required_argument : no_argument, nullptr, s.letter});
    letters += s.letter;
    if (*s.takes) letters += ':';
  }
  longs.push_back({});
  // getopt_long puts the words after the options in the vector it is given; argv stays as it was.
  std::vector<char*> args(argv, argv + argc);
  args.push_back(nullptr);
  opterr = 0;
  optind = 0;  // a fresh scan, whatever scanned before
  int c;
  while ((c = getopt_long(argc, args.data(), letters.c_str(), longs.data(), nullptr)) != -1) {
    std::string why;
    if (c == '?') {
      const std::string arg = optopt ? std::string("-") + char(optopt) : args[optind - 1];
      why = "no option " + arg.substr(0, 40);
    } else if (const Option* s = option_of(c == ':' ? optopt : c); !s) {
      why = "no option";
    } else if (c == ':' || !take(*s, optarg, inv)) {
      why = shown(*s) + " " + s->takes;
    } else {
      *given += char(c);
    }
    if (failure->empty()) *failure = why;
  }
  for (int i = optind; i < argc; ++i) words->emplace_back(args[i]);
}

}  // namespace

std::span<const Option> options() {
  return kOptions;
}

bool parse_args(int argc, char** argv, Invocation* inv, Failure* failure) {
  std::string why, given;
  std::vector<std::string> words;
  scan(argc, argv, inv, &why, &words, &given);
  const Command* c = words.empty() ? nullptr : find_command(words[0]);
  if (c) inv->command = c->name;
  auto bad = [failure](const std::string& message) {
    *failure = usage(message);
    return false;
  };
  if (!why.empty()) return bad(why);
  if (words.empty()) return bad("a command is needed");
  if (!c) return bad("no command \"" + words[0].substr(0, 40) + "\"");
  inv->args.assign(words.begin() + 1, words.end());
  const int n = int(inv->args.size());
  if (n < c->min_args || n > c->max_args)
    return bad(std::string("usage: inkctl ") + c->name + (*c->args ? " " : "") + c->args);
  // The options that belong to one command.
  const struct {
    char letter;
    const char* command;
  } owners[] = {{'n', "watch"}, {'i', "watch"}, {'w', "check"}, {'c', "check"}};
  for (const auto& o : owners)
    if (given.find(o.letter) != std::string::npos && inv->command != o.command)
      return bad(shown(*option_of(o.letter)) + " is for " + o.command);
  if (inv->crit > inv->warn) return bad("--crit must not be above --warn");
  return true;
}

std::string endpoint_setting(const std::string& endpoint) {
  const size_t colon = endpoint.find(':');
  if (colon == std::string::npos) return endpoint;
  const std::filesystem::path path = endpoint.substr(colon + 1);
  if (path.empty() || path.is_absolute()) return endpoint;
  std::error_code ec;
  const std::filesystem::path whole = std::filesystem::absolute(path, ec);
  return ec ? endpoint : endpoint.substr(0, colon + 1) + whole.string();
}

}  // namespace ctl
