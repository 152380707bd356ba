#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

// Every test program runs as a fresh user whose home, base folders and runtime folder are its own
// temporary folder, so that no test, nor a program it starts, reads or writes the real user's
// files.
int main(int argc, char** argv) {
  char tmpl[] = "/tmp/ink-home-XXXXXX";
  const bool fresh = mkdtemp(tmpl) != nullptr;  // 0700, as a runtime folder must be
  if (fresh) {
    setenv("HOME", tmpl, 1);
    for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) unsetenv(v);
    setenv("XDG_RUNTIME_DIR", tmpl, 1);
  }
  ::testing::InitGoogleTest(&argc, argv);
  const int status = fresh ? RUN_ALL_TESTS() : 1;
  std::error_code ec;
  if (fresh) std::filesystem::remove_all(tmpl, ec);
  return status;
}
