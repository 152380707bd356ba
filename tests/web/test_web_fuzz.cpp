// The web messages fuzz target over its seeds and seeded changes of them, so that every test run
// covers it.
#include <gtest/gtest.h>

#define INK_FUZZ_REPLAY
#include "fuzz/web_messages.cpp"
#include "tests/support/fuzz_replay.h"

namespace {

TEST(WebMessagesFuzzReplay, OneDriverItsInputAloneAndEveryFrameRebuildsThePicture) {
  fuzz_replay::replay("web_messages", 3000, fuzz_web::one);
}

}  // namespace
