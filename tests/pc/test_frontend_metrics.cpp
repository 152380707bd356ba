// The printer's status as Prometheus metrics: the whole exposition of one status, label values
// escaped as the format says, and Debian's promtool accepting what is written (skipped where it
// is not installed).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "pc/frontend/metrics.h"

namespace {

// Fills in every family that metrics_text writes, so the tests can expect a sample for each one.
// The ink entries agree with the HELP text: "colour" is 1, the lowest of cyan 5, magenta 1 and
// yellow 4.
pc::PrinterStatus ready_printer() {
  pc::PrinterStatus s;
  s.json = "{}";
  s.port = 1;
  s.endpoint = "sim";
  s.code = 0;
  s.text = "Printer is Ready";
  s.ready = true;
  s.cartridge = "colour";
  s.ink = {{"black", 6}, {"colour", 1}, {"cyan", 5}, {"magenta", 1}, {"yellow", 4}};
  s.last_success = 1767225602;
  s.failed_polls = 3;
  return s;
}

// Compares the whole text byte for byte, so the order of the families and labels, the HELP and
// TYPE wording and the final line feed are all fixed here. Any new metric or reworded help must be
// changed in this string too. The timestamp has to appear as plain digits, not rounded or in
// exponent form.
TEST(Metrics, EveryValueOfTheStatusWithHelpAndType) {
  EXPECT_EQ(
      pc::metrics_text(ready_printer()),
      "# HELP inkdesk_printer_status The printer's status code and text as labels; always 1.\n"
      "# TYPE inkdesk_printer_status gauge\n"
      "inkdesk_printer_status{endpoint=\"sim\",port=\"1\",code=\"0\",text=\"Printer is Ready\"} 1\n"
      "# HELP inkdesk_printer_ready 1 when the printer is ready, else 0.\n"
      "# TYPE inkdesk_printer_ready gauge\n"
      "inkdesk_printer_ready{endpoint=\"sim\",port=\"1\"} 1\n"
      "# HELP inkdesk_printer_cartridge The installed cartridge (black, colour, none or unknown) "
      "as a label; always 1.\n"
      "# TYPE inkdesk_printer_cartridge gauge\n"
      "inkdesk_printer_cartridge{endpoint=\"sim\",port=\"1\",cartridge=\"colour\"} 1\n"
      "# HELP inkdesk_printer_ink_level Ink level from 0 (empty) to 7 (full), by colour as the "
      "printer reports it; colour=\"colour\" is the lowest of cyan, magenta and yellow.\n"
      "# TYPE inkdesk_printer_ink_level gauge\n"
      "inkdesk_printer_ink_level{endpoint=\"sim\",port=\"1\",colour=\"black\"} 6\n"
      "inkdesk_printer_ink_level{endpoint=\"sim\",port=\"1\",colour=\"colour\"} 1\n"
      "inkdesk_printer_ink_level{endpoint=\"sim\",port=\"1\",colour=\"cyan\"} 5\n"
      "inkdesk_printer_ink_level{endpoint=\"sim\",port=\"1\",colour=\"magenta\"} 1\n"
      "inkdesk_printer_ink_level{endpoint=\"sim\",port=\"1\",colour=\"yellow\"} 4\n"
      "# HELP inkdesk_printer_last_successful_poll_timestamp_seconds When a poll last read the "
      "printer's state, in Unix seconds.\n"
      "# TYPE inkdesk_printer_last_successful_poll_timestamp_seconds gauge\n"
      "inkdesk_printer_last_successful_poll_timestamp_seconds{endpoint=\"sim\",port=\"1\"} "
      "1767225602\n"
      "# HELP inkdesk_printer_failed_polls_total Polls that could not read the printer's state: "
      "the channel unusable, or a detection that failed.\n"
      "# TYPE inkdesk_printer_failed_polls_total counter\n"
      "inkdesk_printer_failed_polls_total{endpoint=\"sim\",port=\"1\"} 3\n");
}

// Before the printer answered: no ink series and no time of a success, the cartridge unknown.
pc::PrinterStatus unknown_printer() {
  // Cartridge, ink, time of last success and failed polls are left at their defaults. The test
  // below relies on what those defaults turn into.
  pc::PrinterStatus s;
  s.port = 2;
  s.endpoint = "usb:/dev/usb/lp0";
  s.code = -1;
  s.text = "Unknown";
  return s;
}

TEST(Metrics, WhatIsNotKnownYetHasNoSample) {
  const std::string text = pc::metrics_text(unknown_printer());
  EXPECT_NE(text.find("inkdesk_printer_status{endpoint=\"usb:/dev/usb/lp0\",port=\"2\",code=\"-1\","
                      "text=\"Unknown\"} 1\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("cartridge=\"unknown\"} 1\n"), std::string::npos) << text;
  // The opening brace matters: HELP and TYPE lines have a space after the name, so only a real
  // sample can match this search.
  EXPECT_EQ(text.find("inkdesk_printer_ink_level{"), std::string::npos) << text;
  EXPECT_EQ(text.find("inkdesk_printer_last_successful_poll_timestamp_seconds{"), std::string::npos)
      << text;
  // The family is still declared when it has no samples.
  EXPECT_NE(text.find("# TYPE inkdesk_printer_ink_level gauge\n"), std::string::npos) << text;
  // Unlike the time of the last success, the counter is written from the start, as 0.
  EXPECT_NE(
      text.find("inkdesk_printer_failed_polls_total{endpoint=\"usb:/dev/usb/lp0\",port=\"2\"} "
                "0\n"),
      std::string::npos)
      << text;
}

// The expected strings carry two layers of escaping, the C++ literal's and the format's. The fifth
// case is three bytes (backslash, quote, line feed) and becomes six: two backslashes, backslash
// quote, backslash n. The result has no quotes around it.
TEST(Metrics, LabelValuesEscapeBackslashQuoteAndLineFeed) {
  struct Case {
    const char *text, *escaped;
  } cases[] = {
      {"sim", "sim"},
      {"a\\b", "a\\\\b"},
      {"say \"hi\"", "say \\\"hi\\\""},
      {"two\nlines", "two\\nlines"},
      {"\\\"\n", "\\\\\\\"\\n"},
      {"tab\there, caf\xC3\xA9", "tab\there, caf\xC3\xA9"},  // the rest as it is
      {"", ""},
  };
  for (const Case& k : cases) EXPECT_EQ(pc::label_value(k.text), k.escaped) << k.text;
}

// promtool's verdict on a text: its exit status and what it said.
struct Verdict {
  // Stays -1 when the command did not exit normally, so it can't be mistaken for success.
  int status = -1;
  std::string said;
};

Verdict promtool(const std::string& text) {
  // mkdtemp writes the final name over the X's, so this must be a writable array and not a pointer
  // to a literal.
  char name[] = "/tmp/inkdesk_metrics_XXXXXX";
  const std::filesystem::path dir = ::mkdtemp(name);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before promtool reads it.
  std::ofstream(dir / "metrics.txt", std::ios::binary) << text;
  const std::string command = "promtool check metrics < '" + (dir / "metrics.txt").string() +
                              "' > '" + (dir / "said.txt").string() + "' 2>&1";
  Verdict v;
  const int raw = std::system(command.c_str());
  // system() returns a wait status, not the exit code, so the code has to be unpacked.
  v.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::stringstream said;
  // Inserting an empty file sets the fail bit on said, but str() still gives "", which is what an
  // accepted text is expected to leave.
  said << std::ifstream(dir / "said.txt").rdbuf();
  v.said = said.str();
  // Only after said.txt has been read into memory.
  std::filesystem::remove_all(dir);
  return v;
}

TEST(Metrics, PromtoolAcceptsTheText) {
  if (std::system("command -v promtool > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "promtool is not installed (tools/deps --test brings it)";
  pc::PrinterStatus hostile = ready_printer();
  // The label value holds quotes, a backslash and a tab, and the next line adds a line feed. If
  // any needed escape were missing, promtool could not parse the sample.
  hostile.endpoint = "sim:/tmp/a \"b\"\\c\td";
  hostile.text = "Line\nbreak";
  hostile.cartridge = "none";
  for (const pc::PrinterStatus& s : {ready_printer(), unknown_printer(), hostile}) {
    const Verdict v = promtool(pc::metrics_text(s));
    EXPECT_EQ(v.status, 0) << v.said << pc::metrics_text(s);
    // A zero exit is not enough: promtool must also print nothing, on either output stream.
    EXPECT_EQ(v.said, "") << pc::metrics_text(s);
  }
  // And it would say so: a counter without its suffix is refused.
  EXPECT_NE(promtool("# HELP x_polls Polls.\n# TYPE x_polls counter\nx_polls 1\n").status, 0);
}

}  // namespace
