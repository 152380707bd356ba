// Which exchange the printer left unanswered: its name from its request's bytes, remembered
// until the next exchange, so that a caller whose waits were cut short can say what never came.
#include <gtest/gtest.h>

#include <vector>

#include "panel/printer/exchange.h"

namespace {

TEST(ExchangeNames, EachRequestIsNamedByItsBytes) {
  struct Case {
    std::vector<uint8_t> bytes;
    const char* name;
  } cases[] = {
      {{0xA5, 0x00, 0x04, 0x50, 0xE0, 0xE7, 0xEE}, "options query"},
      {{0xA5, 0x00, 0x03, 0x50, 0x04, 0x0A}, "cartridge query"},
      {{0xA5, 0x00, 0x04, 0x50, 0x04, 0x0C, 0x00}, "ink query"},
      {{0xA5, 0x00, 0x06, 0x50, 0x03, 0x03, 0x01, 0x0F, 0x0F}, "status-report selection"},
      {{0xA5, 0x00, 0x07, 0x40, 0xE0, 0xE7, 0x01, 0x05, 0x00, 0x01}, "command"},
      {{0x1B, 0x5B, 0x4B, 0x01, 0x00, 0x06}, "command"},
      {{0xA5, 0x00, 0x03, 0x50, 0x04}, "request"},  // cut short
      {{0x5A, 0x00, 0x03, 0x50, 0x04, 0x0A}, "request"},
      {{}, "request"},
  };
  for (const Case& c : cases) EXPECT_STREQ(panel::request_name(c.bytes), c.name);
  panel::reset_exchanges();
  EXPECT_EQ(panel::unanswered_exchange(), nullptr);
}

}  // namespace
