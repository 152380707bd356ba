// The command-line fuzz target (inkctl, pkunzjr, tessasim) over its seeds and seeded changes of
// them, so that every test run covers it.
#include <gtest/gtest.h>

#define INK_FUZZ_REPLAY
#include "fuzz/command_lines.cpp"
#include "tests/support/fuzz_replay.h"

namespace {

TEST(CommandLinesFuzzReplay, EachProgramTakesOnlyLinesItCanRunAndReadsThemBackTheSame) {
  fuzz_replay::replay("command_lines", 5000, fuzz_command_lines::one);
}

}  // namespace
