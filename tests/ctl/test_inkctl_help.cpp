// --help, --version and the man page: one document behind both, so every command, option,
// setting and exit status the help names is in the page the build rendered.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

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

TEST(InkctlHelp, TheManPageHoldsWhatTheHelpSays) {
  std::ifstream in(std::string(INK_BINARY_DIR) + "/ctl/inkctl.1");
  ASSERT_TRUE(in) << "the build renders ctl/inkctl.1";
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string page = ss.str();
  EXPECT_EQ(page.rfind(".TH INKCTL 1 ", 0), 0u) << page.substr(0, 80);
  for (const char* section :
       {".SH NAME\n", ".SH SYNOPSIS\n", ".SH COMMANDS\n", ".SH OPTIONS\n", ".SH SETTINGS\n",
        ".SH EXIT STATUS\n", ".SH EXIT STATUS OF CHECK\n", ".SH EXAMPLES\n"})
    EXPECT_NE(page.find(section), std::string::npos) << section;
  Box box;
  EXPECT_EQ(page_terms(page), help_terms(box.run({"--help"}).out));
  // No text line that roff would take for a request.
  std::istringstream lines(page);
  std::string line;
  while (std::getline(lines, line))
    if (!line.empty() && line[0] == '\'') ADD_FAILURE() << line;
}

}  // namespace
