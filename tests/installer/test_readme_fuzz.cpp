// The read-me fuzz target over its seeds and seeded changes of them, so that every test run
// covers it.
#include <gtest/gtest.h>

#define INK_FUZZ_REPLAY
#include "fuzz/readme_viewer.cpp"
#include "tests/support/fuzz_replay.h"

namespace {

TEST(ReadmeFuzzReplay, TheViewerKeepsToItsBoxAndLeavesThePlainBox) {
  fuzz_replay::replay("readme_viewer", 300, fuzz_readme::one);
  fuzz_readme::end_run();
}

}  // namespace
