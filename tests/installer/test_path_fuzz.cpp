// The install-path fuzz target over its seeds and seeded changes of them, so that every test run
// covers it.
#include <gtest/gtest.h>

#define INK_FUZZ_REPLAY
#include "fuzz/install_path.cpp"
#include "tests/support/fuzz_replay.h"

namespace {

TEST(InstallPathFuzzReplay, AnAcceptedPathIsPlainDosAndTheCheckAgreesWithItself) {
  fuzz_replay::replay("install_path", 5000, fuzz_path::one);
}

}  // namespace
