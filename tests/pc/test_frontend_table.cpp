// The front-end table of a program that links the window (this test program does, as the
// screen programs do): the window has added itself beside the headless front-end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/frontend/frontend.h"

namespace {

TEST(FrontendTable, TheWindowIsThereWhereItsLibraryIsLinked) {
  std::vector<std::string> names;
  for (const pc::FrontendInfo& f : pc::frontends()) names.emplace_back(f.name);
#if defined(INK_HAVE_SDL)
  EXPECT_EQ(names, (std::vector<std::string>{"headless", pc::kWindowFrontend}));
#else
  EXPECT_EQ(names, std::vector<std::string>{"headless"});
#endif
}

}  // namespace
