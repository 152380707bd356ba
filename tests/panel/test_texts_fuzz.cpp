// The help-file and sample-printout fuzz target over its seeds and seeded changes of them, so
// that every test run covers it.
#include <gtest/gtest.h>

#define INK_FUZZ_REPLAY
#include "fuzz/panel_texts.cpp"
#include "tests/support/fuzz_replay.h"

namespace {

TEST(TextsFuzzReplay, TheViewerAndThePrintoutKeepToTheirBoxAndSendEachByteOnce) {
  fuzz_replay::replay("panel_texts", 300, fuzz_texts::one);
  fuzz_texts::end_run();
}

}  // namespace
