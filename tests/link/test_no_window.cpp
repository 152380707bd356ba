// A program built on the printer link alone, as inkctl is, links no window: asked for one it
// says so, and the headless front-end is still there.
#include <gtest/gtest.h>

#include <string>

#include "pc/frontend/frontend.h"
#include "pc/machine.h"
#include "pc/settings.h"

namespace {

TEST(LinkNoWindow, AskedForOneItSaysSo) {
  pc::Settings s = pc::Settings::parse("[display]\nfrontend = sdl\n");
  pc::Machine m(s);
  std::string error;
  EXPECT_EQ(pc::make_frontend(pc::kWindowFrontend, m, s, &error), nullptr);
  EXPECT_EQ(error, "front-end \"sdl\": this program has no window (known: headless)");
  ASSERT_EQ(pc::frontends().size(), 1u);
  EXPECT_STREQ(pc::frontends()[0].name, "headless");
}

}  // namespace
