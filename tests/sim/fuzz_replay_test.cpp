// The simulator's fuzz targets (its words, the wire protocol, the server loop and the client)
// over their seeds and seeded changes of them, so that every test run covers them.
#include <gtest/gtest.h>

#define INK_FUZZ_REPLAY
#include "fuzz/printer_words.cpp"
#include "fuzz/remote_client.cpp"
#include "fuzz/sim_server.cpp"
#include "fuzz/sim_wire.cpp"
#include "tests/support/fuzz_replay.h"

namespace {

TEST(SimFuzzReplay, WordsActLineByLineAndTheStatusReadsBack) {
  fuzz_replay::replay("printer_words", 1500, fuzz_words::one);
}

TEST(SimFuzzReplay, RequestsAreServedAsThePrinterAnswersAndFramesCutAsSent) {
  fuzz_replay::replay("sim_wire", 600, fuzz_wire::one);
}

TEST(SimFuzzReplay, TheServerAnswersEveryClientInOrderAndHoldsNothingAfter) {
  fuzz_replay::replay("sim_server", 300, fuzz_server::one);
}

TEST(SimFuzzReplay, TheClientDecodesOnlyWhatTheDaemonAnswered) {
  fuzz_replay::replay("remote_client", 400, fuzz_remote::one);
}

}  // namespace
