// The link's reports: aligned text and JSON from the same fields, the fields of the link's state,
// and text from the printer that is not valid UTF-8 made so, checked by a strict JSON parser.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "panel/printer/report.h"
#include "panel/printer/state.h"
#include "tests/support/fresh_link.h"

namespace {

using panel::Report;
using ReportOfState = link_test::Fresh;

// The document parsed strictly (nlohmann refuses invalid UTF-8 and anything after the value).
nlohmann::ordered_json strict(const std::string& text) {
  try {
    return nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    ADD_FAILURE() << e.what() << ": " << text;
    return {};
  }
}

TEST(Report, JsonAndTextComeFromTheSameFields) {
  Report inner;
  inner.text("quality", "quality", "LQ");
  Report r;
  r.number("status", "", 2)
      .text("", "Status", "Out of paper (2)")
      .boolean("ready", false)
      .null("ink_level", "Ink level")
      .text("device_id", "Device ID", "MFG:\"x\\y\";\x01")
      .object("changed", "Also changed", inner);
  EXPECT_EQ(r.json(),
            "{\"status\":2,\"ready\":false,\"ink_level\":null,\"device_id\":\"MFG:\\\"x\\\\y\\\";"
            "\\u0001\",\"changed\":{\"quality\":\"LQ\"}}");
  EXPECT_EQ(r.text_lines(),
            "Status:        Out of paper (2)\n"
            "Ink level:     unknown\n"
            "Device ID:     MFG:\"x\\y\";\x01\n"
            "Also changed:  quality LQ\n");
  EXPECT_EQ(r.line(),
            "Status: Out of paper (2), Ink level: unknown, Device ID: MFG:\"x\\y\";\x01, "
            "Also changed: quality LQ");
  EXPECT_EQ(Report().json(), "{}");
}

// Valid UTF-8 stays as it is; a byte that is no part of a well-formed sequence is the Latin-1
// character of its number.
TEST(Report, TextBecomesValidUtf8) {
  struct Case {
    const char *bytes, *text;
  } cases[] = {
      {"MDL:\xEC\xBB\xAC\xEB\x9F\xAC \xED\x94\x84\xEB\xA6\xB0\xED\x84\xB0;",
       "MDL:\xEC\xBB\xAC\xEB\x9F\xAC \xED\x94\x84\xEB\xA6\xB0\xED\x84\xB0;"},  // Hangul
      {"Caf\xC3\xA9 cr\xC3\xA8me", "Caf\xC3\xA9 cr\xC3\xA8me"},                // accents, UTF-8
      {"Caf\xE9 cr\xE8me", "Caf\xC3\xA9 cr\xC3\xA8me"},                        // accents, Latin-1
      {"\xF0\x9F\x96\xA8", "\xF0\x9F\x96\xA8"},                                // beyond the BMP
      {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                                        // overlong
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},                            // a surrogate
      {"\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},                // past U+10FFFF
      {"\xEC\xBB", "\xC3\xAC\xC2\xBB"},                                        // cut short
      {"\xEC\xBBx", "\xC3\xAC\xC2\xBBx"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(panel::utf8_text(c.bytes), c.text) << c.bytes;
    Report r;
    r.text("device_id", "Device ID", c.bytes);
    EXPECT_EQ(strict(r.json())["device_id"], c.text) << c.bytes;
    EXPECT_EQ(r.text_lines(), std::string("Device ID:  ") + c.text + "\n");
  }
}

// Every byte, and every pair of bytes, through the writer: the strict parser takes each
// document, and gives back the text that went in.
TEST(Report, EveryByteAndPairOfBytesIsValidJson) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += char(b);
  Report whole;
  whole.text("t", "", all);
  EXPECT_EQ(strict(whole.json())["t"], panel::utf8_text(all));
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const std::string two = {char(a), char(b)};
      Report r;
      r.text("t", "", two);
      const std::string doc = r.json();
      ASSERT_TRUE(nlohmann::json::accept(doc)) << a << " " << b;
      if (a >= 0xC2 && a <= 0xDF && b >= 0x80 && b <= 0xBF) {
        ASSERT_EQ(nlohmann::json::parse(doc)["t"], two);  // a two-byte character is kept
      }
    }
  }
}

TEST_F(ReportOfState, PortStatusAndEveryInkLevel) {
  panel::STATUS = 0;
  panel::INKCOLOR = 2;
  panel::CARTDETECT = panel::INKDETECT = 1;
  panel::INKLEVEL_M = 6;
  panel::INKLEVEL_C = 4;
  panel::INKLEVEL_CMY = {5, 6, 4};
  Report r;
  panel::add_port(r, 1, "sim", true);
  panel::add_status(r);
  panel::add_ink(r);
  const auto j = strict(r.json());
  std::vector<std::string> keys;
  for (const auto& [key, value] : j.items()) keys.push_back(key);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"port", "endpoint", "simulated", "status", "status_text",
                                      "ready", "cartridge", "ink_level", "ink_black", "ink_colour",
                                      "ink_cyan", "ink_magenta", "ink_yellow"}));
  EXPECT_EQ(j["endpoint"], "sim");
  EXPECT_EQ(j["simulated"], true);
  EXPECT_EQ(j["ink_level"], 4);
  EXPECT_EQ(j["ink_cyan"], 5);
  EXPECT_EQ(j["ink_magenta"], 6);
  EXPECT_EQ(j["ink_yellow"], 4);
  EXPECT_EQ(r.text_lines(),
            "Port:        LPT1\n"
            "Endpoint:    sim (simulated printer)\n"
            "Status:      Printer is Ready (0)\n"
            "Cartridge:   colour\n"
            "Ink level:   4/7\n"
            "Ink levels:  black 6 cyan 5 magenta 6 yellow 4\n");

  // Nothing known yet: every level is null, and a real printer's endpoint says nothing more.
  panel::reset_printer_state();
  Report none;
  panel::add_port(none, 2, "usblp:/dev/usb/lp0", false);
  panel::add_ink(none);
  const auto n = strict(none.json());
  EXPECT_EQ(n["simulated"], false);
  for (const char* key : {"cartridge", "ink_level", "ink_black", "ink_colour", "ink_cyan",
                          "ink_magenta", "ink_yellow"})
    EXPECT_TRUE(n[key].is_null()) << key;
  EXPECT_EQ(none.text_lines(),
            "Port:        LPT2\n"
            "Endpoint:    usblp:/dev/usb/lp0\n"
            "Cartridge:   unknown\n"
            "Ink level:   unknown\n"
            "Ink levels:  unknown\n");
}

}  // namespace
