// The answers' two renderings: aligned text and JSON that a strict reader takes back unchanged.
#include <gtest/gtest.h>

#include "ctl/report.h"
#include "tests/ctl/json_parse.h"

namespace {

using ctl::Report;
using jsontest::Value;

TEST(Report, JsonAndTextComeFromTheSameFields) {
  Report inner;
  inner.text("quality", "quality", "LQ");
  Report r;
  r.number("status", "", 2)
      .text("", "Status", "Out of paper (2)")
      .boolean("ready", false)
      .null("ink_level", "Ink level")
      .text("device_id", "Device ID", "MFG:\"x\\y\";")
      .object("changed", "Also changed", inner);
  EXPECT_EQ(
      r.json(),
      "{\"status\":2,\"ready\":false,\"ink_level\":null,\"device_id\":\"MFG:\\\"x\\\\y\\\";\","
      "\"changed\":{\"quality\":\"LQ\"}}");
  EXPECT_EQ(r.text_lines(),
            "Status:        Out of paper (2)\n"
            "Ink level:     unknown\n"
            "Device ID:     MFG:\"x\\y\";\n"
            "Also changed:  quality LQ\n");
  EXPECT_EQ(r.line(),
            "Status: Out of paper (2), Ink level: unknown, Device ID: MFG:\"x\\y\";, "
            "Also changed: quality LQ");
  EXPECT_EQ(Report().json(), "{}");
}

// Every byte a device ID could bring, through the escaper and back: ASCII as it was, a byte
// beyond it as the character of that number, and never anything a JSON reader refuses.
TEST(Report, EveryByteSurvivesTheEscaper) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += char(b);
  all += '\0';
  const std::string quoted = ctl::json_quote(all);
  for (char c : quoted) {
    EXPECT_GE(static_cast<unsigned char>(c), 0x20);
    EXPECT_LT(static_cast<unsigned char>(c), 0x7F);
  }
  Value v;
  ASSERT_TRUE(jsontest::parse(quoted, &v)) << quoted;
  std::string want;
  for (unsigned char b : all) {
    if (b < 0x80) {
      want += char(b);
    } else {
      want += char(0xC0 | b >> 6);
      want += char(0x80 | (b & 0x3F));
    }
  }
  EXPECT_EQ(v.string, want);
}

}  // namespace
