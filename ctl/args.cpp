// Options may stand before or after the command; "--" ends them.
#include "ctl/args.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <string_view>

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

// "sim", "none", or one of the kinds that carry a path.
bool endpoint_known(std::string_view endpoint) {
  if (endpoint == "sim" || endpoint == "none") return true;
  for (std::string_view kind : {"sim:", "usblp:", "file:"})
    if (endpoint.size() > kind.size() && endpoint.substr(0, kind.size()) == kind) return true;
  return false;
}

// "--name value" or "--name=value": true when arg is the option, with *value set (nullptr when
// the value is missing).
bool option(std::string_view name, int argc, char** argv, int* i, const char** value) {
  std::string_view arg = argv[*i];
  if (arg == name) {
    *value = *i + 1 < argc ? argv[++*i] : nullptr;
    return true;
  }
  if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
    *value = argv[*i] + name.size() + 1;
    return true;
  }
  return false;
}

// A port as "2" or as its name "LPT2", in any letter case.
bool port_number(std::string_view t, long* out) {
  if (t.size() > 3 && pc::lower(t.substr(0, 3)) == "lpt") t.remove_prefix(3);
  return whole_number(t, 1, 3, out);
}

bool is_option(const char* arg) {
  // A negative number is an argument (and a bad one for every command that takes numbers).
  return arg[0] == '-' && arg[1] != '\0' && !(arg[1] >= '0' && arg[1] <= '9');
}

}  // namespace

Question question(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) break;
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
      return Question::help;
    if (std::strcmp(argv[i], "--version") == 0) return Question::version;
  }
  return Question::none;
}

bool parse_args(int argc, char** argv, Invocation* inv, Failure* failure) {
  // --json counts even on a line that fails, so that the failure is said as JSON.
  for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
    if (std::strcmp(argv[i], "--json") == 0) inv->json = true;

  auto bad = [failure](const std::string& message) {
    *failure = usage(message);
    return false;
  };
  bool ended = false, count_given = false;
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    const char* value = nullptr;
    long n = 0;
    if (ended || !is_option(argv[i])) {
      words.emplace_back(argv[i]);
    } else if (std::strcmp(argv[i], "--") == 0) {
      ended = true;
    } else if (std::strcmp(argv[i], "--json") == 0) {
      inv->json = true;
    } else if (option("--port", argc, argv, &i, &value)) {
      if (!value || !port_number(value, &n)) return bad("--port takes 1, 2, 3 or LPT1, LPT2, LPT3");
      inv->port = int(n);
    } else if (option("--endpoint", argc, argv, &i, &value)) {
      if (!value || !endpoint_known(value))
        return bad("--endpoint takes sim, sim:<socket>, usblp:<device>, file:<path> or none");
      inv->endpoint = value;
    } else if (option("--count", argc, argv, &i, &value)) {
      if (!value || !whole_number(value, 1, 1000000000, &n))
        return bad("--count takes a number of reports from 1 on");
      inv->count = n;
      count_given = true;
    } else {
      return bad(std::string("no option ") + std::string(argv[i]).substr(0, 40));
    }
  }
  if (words.empty()) return bad("a command is needed");
  const Command* c = find_command(words[0]);
  if (!c) return bad("no command \"" + words[0].substr(0, 40) + "\"");
  inv->command = words[0];
  inv->args.assign(words.begin() + 1, words.end());
  const int n = int(inv->args.size());
  if (n < c->min_args || n > c->max_args)
    return bad(std::string("usage: inkctl ") + c->name + (*c->args ? " " : "") + c->args);
  if (count_given && inv->command != "watch") return bad("--count is for watch");
  return true;
}

std::string endpoint_setting(const std::string& endpoint) {
  const size_t colon = endpoint.find(':');
  if (colon == std::string::npos) return endpoint;
  const std::filesystem::path path = endpoint.substr(colon + 1);
  if (path.is_absolute()) return endpoint;
  std::error_code ec;
  const std::filesystem::path whole = std::filesystem::absolute(path, ec);
  return ec ? endpoint : endpoint.substr(0, colon + 1) + whole.string();
}

}  // namespace ctl
