// --help, --version and the man pages: one document behind both, so every command, option,
// setting and exit status a program's help names is in the page the build rendered.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "ctl/args.h"
#include "ctl/commands.h"
#include "ctl/names.h"
#include "tests/ctl/ctl_fixture.h"

namespace {

using ctltest::Box;
using ctltest::Result;

// The terms of the help's tables: "  term   text" lines.
std::set<std::string> help_terms(const std::string& help) {
  std::set<std::string> terms;
  std::istringstream in(help);
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() < 3 || line.compare(0, 2, "  ") != 0 || line[2] == ' ') continue;
    const size_t end = line.find("  ", 2);
    terms.insert(line.substr(2, end == std::string::npos ? std::string::npos : end - 2));
  }
  return terms;
}

// The terms of the page's ".TP" entries, roff escapes undone.
std::set<std::string> page_terms(const std::string& page) {
  std::set<std::string> terms;
  std::istringstream in(page);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(".B ", 0) != 0) continue;
    std::string term;
    for (size_t i = 3; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        ++i;
        term += line[i] == 'e' ? '\\' : line[i];
      } else {
        term += line[i];
      }
    }
    terms.insert(term);
  }
  return terms;
}

TEST(InkctlHelp, HelpAndVersionAnywhereOnTheLine) {
  Box box;
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--help"},
        {"set", "quality", "--help"},
        {"no-such", "-h"},
        {"--port", "9", "--he"},  // a long option may be cut short while it says one thing
        {"-jh"}}) {
    Result r = box.run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Usage: inkctl [OPTIONS] COMMAND [ARGUMENTS]\n", 0), 0u) << r.out;
    EXPECT_EQ(r.trace, "");  // answered before any machine is built
  }
  for (std::vector<std::string> args : {std::vector<std::string>{"status", "--version"}, {"-V"}}) {
    Result v = box.run(args);
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, "inkctl 1.0.0\n");
  }
}

TEST(InkctlHelp, TheHelpNamesEveryCommandSettingAndExitStatus) {
  Box box;
  const std::set<std::string> terms = help_terms(box.run({"--help"}).out);
  for (const ctl::Command& c : ctl::commands())
    EXPECT_EQ(terms.count(std::string(c.name) + (*c.args ? " " : "") + c.args), 1u) << c.name;
  for (const ctl::Setting& s : ctl::settings()) EXPECT_EQ(terms.count(s.name), 1u) << s.name;
  for (int status = 0; status <= 6; ++status)
    EXPECT_EQ(terms.count(std::to_string(status)), 1u) << status;
  for (const char* option : {"-p, --port N", "-e, --endpoint ENDPOINT", "-j, --json",
                             "-t, --timeout SECONDS", "-n, --count N", "-i, --interval SECONDS",
                             "-w, --warn LEVEL", "-c, --crit LEVEL", "-h, --help", "-V, --version"})
    EXPECT_EQ(terms.count(option), 1u) << option;
  for (const std::string& t : terms) EXPECT_LE(t.size(), 60u) << t;
}

std::string file_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// What a built program prints on standard output.
std::string output_of(const std::string& command) {
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// Every program's page holds the terms its --help shows, the same sections, and no line roff
// would take for a request.
TEST(InkctlHelp, EveryProgramsManPageHoldsWhatItsHelpSays) {
  const struct {
    const char* program;
    const char* binary;  // in the build
  } programs[] = {{"inkctl", ""},
                  {"inkdesk", "panel/inkdesk"},
                  {"inkinst", "installer/inkinst"},
                  {"tessasim", "sim/tessasim"},
                  {"pkunzjr", "tools/pkunzjr/pkunzjr"}};
  for (const auto& p : programs) {
    SCOPED_TRACE(p.program);
    const std::string page = file_text(std::string(INK_BINARY_DIR) + "/man/" + p.program + ".1");
    ASSERT_FALSE(page.empty()) << "the build renders man/" << p.program << ".1";
    std::string upper = p.program;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(page.rfind(".TH " + upper + " 1 ", 0), 0u) << page.substr(0, 80);
    const std::string help =
        *p.binary ? output_of(std::string(INK_BINARY_DIR) + "/" + p.binary + " --help")
                  : Box().run({"--help"}).out;
    ASSERT_EQ(help.rfind(std::string("Usage: ") + p.program + " ", 0), 0u) << help;
    EXPECT_EQ(page_terms(page), help_terms(help));
    for (const char* section :
         {".SH NAME\n", ".SH SYNOPSIS\n", ".SH DESCRIPTION\n", ".SH OPTIONS\n"})
      EXPECT_NE(page.find(section), std::string::npos) << section;
    // Each titled part of the help (a blank line, then "Title:") is a section of the page.
    std::istringstream lines(help);
    std::string line, before = "-";
    while (std::getline(lines, line)) {
      if (before.empty() && !line.empty() && line.back() == ':') {
        std::string title = line.substr(0, line.size() - 1);
        for (char& c : title) c = char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_NE(page.find(".SH " + title + "\n"), std::string::npos) << title;
      }
      before = line;
    }
    std::istringstream rows(page);
    while (std::getline(rows, line))
      if (!line.empty() && line[0] == '\'') ADD_FAILURE() << line;
  }
  const std::string inkctl = file_text(std::string(INK_BINARY_DIR) + "/man/inkctl.1");
  for (const char* section : {".SH COMMANDS\n", ".SH SETTINGS\n", ".SH EXIT STATUS\n",
                              ".SH EXIT STATUS OF CHECK\n", ".SH EXAMPLES\n"})
    EXPECT_NE(inkctl.find(section), std::string::npos) << section;
}

// What the bash completion the build wrote offers for a command line typed up to its end, one
// candidate a line, as the shell would insert it.
std::vector<std::string> completions(const std::string& typed) {
  std::string quoted;
  for (char c : typed) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  const std::string out = output_of(
      "bash --norc --noprofile -c 'source \"$0\"; COMP_LINE=\"$1\"; COMP_POINT=${#COMP_LINE}; "
      "_inkctl; printf \"%s\\n\" \"${COMPREPLY[@]}\"' " +
      std::string(INK_BINARY_DIR) + "/completion/inkctl '" + quoted + "'");
  std::vector<std::string> list;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) list.push_back(line);
  return list;
}

// A candidate as the command line will get it: the shell's escapes undone.
std::string unescaped(const std::string& word) {
  std::string out;
  for (size_t i = 0; i < word.size(); ++i) out += word[i] == '\\' ? word[++i] : word[i];
  return out;
}

// inkctl's command line takes the line with the word in place of the cursor.
bool takes(std::vector<std::string> args) {
  args.insert(args.begin(), "inkctl");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ctl::Invocation inv;
  ctl::Failure failure;
  return ctl::parse_args(int(argv.size()), argv.data(), &inv, &failure);
}

// The completion comes from inkctl's own tables, and every word it offers is one inkctl takes.
TEST(InkctlHelp, TheBashCompletionOffersWhatTheCommandLineTakes) {
  std::vector<std::string> commands, options, names;
  for (const ctl::Command& c : ctl::commands()) commands.push_back(c.name);
  for (const ctl::Option& o : ctl::options()) {
    options.push_back(std::string("-") + o.letter);
    options.push_back(std::string("--") + o.name);
  }
  for (const ctl::Setting& s : ctl::settings()) names.push_back(s.name);
  EXPECT_EQ(completions("inkctl "), commands);
  EXPECT_EQ(completions("inkctl -j -"), options);
  EXPECT_EQ(completions("inkctl --port 2 se"),
            (std::vector<std::string>{"settings", "set", "selftest"}));
  EXPECT_EQ(completions("inkctl -e sim set "), names);
  EXPECT_EQ(completions("inkctl -t 5 -"), options);
  EXPECT_EQ(completions("inkctl -t "), std::vector<std::string>{});
  EXPECT_EQ(completions("inkctl defaults "), (std::vector<std::string>{"factory", "user"}));
  EXPECT_EQ(completions("inkctl set font courier\\ 1"),
            (std::vector<std::string>{"courier\\ 10\\ cpi", "courier\\ 16.7cpi"}));
  EXPECT_EQ(completions("inkctl set cr CR=cr+"), std::vector<std::string>{"cr+lf"});
  EXPECT_EQ(completions("inkctl -e usb"), std::vector<std::string>{"usblp:"});
  // Each setting's values, and each option's, are taken.
  for (const ctl::Setting& s : ctl::settings()) {
    const std::vector<std::string> values = completions("inkctl set " + std::string(s.name) + " ");
    EXPECT_EQ(values.empty(), ctl::takes_number(s)) << s.name;
    for (const std::string& v : values)
      EXPECT_TRUE(takes({"set", s.name, unescaped(v)})) << s.name << " " << v;
  }
  for (const ctl::Option& o : ctl::options()) {
    if (!*o.takes) continue;
    const std::vector<std::string> values = completions("inkctl --" + std::string(o.name) + " ");
    EXPECT_EQ(values.empty(), !*o.offers) << o.name;
    const bool check = o.letter == 'w' || o.letter == 'c';
    for (std::string v : values) {
      if (v.back() == ':' && v != "sim:") v += "/dev/usb/lp0";  // a kind that needs its path
      std::vector<std::string> line = {std::string("--") + o.name, v, check ? "check" : "status"};
      if (o.letter == 'c') line.insert(line.begin(), {"--warn", "7"});  // crit is not above it
      EXPECT_TRUE(takes(line)) << o.name << " " << v;
    }
  }
}

}  // namespace
