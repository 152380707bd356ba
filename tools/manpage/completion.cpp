#include "tools/manpage/completion.h"

#include <cctype>
#include <string>
#include <vector>

#include "ctl/args.h"
#include "ctl/commands.h"
#include "ctl/names.h"
#include "pc/settings.h"

namespace manpage {

namespace {

// A word as a shell reads it back whole: blanks and the characters that mean something to it
// escaped.
std::string escaped(const std::string& word) {
  std::string out;
  for (char c : word) {
    if (!std::isalnum(static_cast<unsigned char>(c)) &&
        std::string("-_.:/+=,@%").find(c) == std::string::npos)
      out += '\\';
    out += c;
  }
  return out;
}

std::string words(const std::vector<std::string>& list) {
  std::string out;
  for (const std::string& w : list) out += (out.empty() ? "" : " ") + escaped(w);
  return out;
}

// The words a command's argument takes, as its help shows them: "factory|user" and
// "[print|PATTERN]" give factory, user and print (capitals name a value of the user's own).
std::vector<std::string> argument_words(const char* args) {
  std::vector<std::string> out;
  std::string word;
  for (const char* p = args;; ++p) {
    if (*p && std::islower(static_cast<unsigned char>(*p))) {
      word += *p;
    } else if (*p && (*p == '-' || std::isdigit(static_cast<unsigned char>(*p))) && !word.empty()) {
      word += *p;
    } else {
      if (!word.empty()) out.push_back(word);
      word.clear();
      if (!*p) break;
    }
  }
  return out;
}

// The values set offers for a setting: its labels now, in small letters.
std::vector<std::string> setting_values(const ctl::Setting& s) {
  const ctl::Current c = ctl::current(s);
  std::vector<std::string> out;
  for (int i = 0; c.list && i < c.count; ++i)
    if (const char* label = panel::value_label(c.list, i))
      out.push_back(pc::lower(ctl::value_name(label)));
  return out;
}

}  // namespace

std::string inkctl_completion() {
  std::vector<std::string> options, commands;
  std::string with_value, offers;
  for (const ctl::Option& o : ctl::options()) {
    const std::string both = std::string("-") + o.letter + "|--" + o.name;
    options.push_back(std::string("-") + o.letter);
    options.push_back(std::string("--") + o.name);
    if (*o.takes) with_value += (with_value.empty() ? "" : "|") + both;
    if (*o.offers)
      offers += "    " + both + ") _inkctl_offer \"$cur\" " + o.offers + "; return ;;\n";
  }
  std::string arguments;
  for (const ctl::Command& c : ctl::commands()) {
    commands.push_back(c.name);
    const std::vector<std::string> w = argument_words(c.args);
    if (std::string(c.name) != "set" && !w.empty())
      arguments +=
          "    1:" + std::string(c.name) + ") _inkctl_offer \"$cur\" " + words(w) + " ;;\n";
  }
  std::vector<std::string> names;
  std::string values;
  for (const ctl::Setting& s : ctl::settings()) {
    names.push_back(s.name);
    const std::vector<std::string> v = setting_values(s);
    if (!v.empty())
      values += "        " + std::string(s.name) + ") _inkctl_offer \"$cur\" " + words(v) + " ;;\n";
  }
  return R"sh(# bash completion for inkctl                                   -*- shell-script -*-
# Written by the build from inkctl's own tables of options, commands and settings.

# The candidates that begin with $1 (in any letter case) into COMPREPLY, blanks escaped; after a
# colon or an equals sign, which end a word for readline, only what follows the last one.
_inkctl_offer() {
  local cur=${1,,} c tail
  shift
  COMPREPLY=()
  for c in "$@"; do
    [[ ${c,,} == "$cur"* ]] || continue
    tail=${cur##*[:=]}
    c=${c:${#cur}-${#tail}}
    COMPREPLY+=("$(printf '%q' "$c")")
  done
}

_inkctl() {
  # The words up to the cursor, as the shell will read them (an escaped blank stays in its word).
  local line=${COMP_LINE:0:COMP_POINT} words cur prev i
  read -a words <<<"$line"
  [[ $line == *[[:blank:]] && $line != *\\[[:blank:]] ]] && words+=("")
  ((${#words[@]})) || return
  cur=${words[-1]}
  prev=
  ((${#words[@]} > 1)) && prev=${words[-2]}
  case $prev in
)sh" + offers +
         "    " + with_value + R"sh() COMPREPLY=(); return ;;
  esac
  if [[ $cur == -* ]]; then
    _inkctl_offer "$cur" )sh" +
         words(options) + R"sh(
    return
  fi
  # The words that are neither options nor their values: the command and its arguments.
  local args=()
  for ((i = 1; i < ${#words[@]} - 1; i++)); do
    case ${words[i]} in
      )sh" +
         with_value +
         R"sh() ((i++)) ;;
      -*) ;;
      *) args+=("${words[i]}") ;;
    esac
  done
  case ${#args[@]}:${args[0]-} in
    0:) _inkctl_offer "$cur" )sh" +
         words(commands) + R"sh( ;;
    1:set) _inkctl_offer "$cur" )sh" +
         words(names) + R"sh( ;;
    2:set)
      case ${args[1],,} in
)sh" + values +
         R"sh(      esac
      ;;
)sh" + arguments +
         R"sh(  esac
}
complete -F _inkctl inkctl
)sh";
}

}  // namespace manpage
