// The machine-settings and script fuzz targets over their seeds and seeded changes of them, so
// that every test run covers them.
#include <gtest/gtest.h>

#define INK_FUZZ_REPLAY
#include "fuzz/machine_settings.cpp"
#include "fuzz/script_parser.cpp"
#include "tests/support/fuzz_replay.h"

namespace {

TEST(SettingsFuzzReplay, AnyTextReadsBackTheSameWrittenOutAndFromItsFile) {
  fuzz_replay::replay("machine_settings", 1500, fuzz_settings::one);
}

TEST(ScriptFuzzReplay, AnyScriptReadsBackTheSameOrIsRefusedAtALineThatFailsAlone) {
  fuzz_replay::replay("script_parser", 3000, fuzz_script::one);
}

}  // namespace
