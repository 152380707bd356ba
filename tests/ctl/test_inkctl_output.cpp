// An answer that cannot be written is a failure: inkctl says so on standard error and ends with
// a status other than 0, whatever the command.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/ctl/ctl_fixture.h"

namespace {

using ctltest::Box;
using ctltest::Result;

TEST(InkctlOutput, AnAnswerThatCannotBeWrittenFails) {
  struct stat st {};
  // Only the real device: where it is missing, nothing is made in its place.
  if (stat("/dev/full", &st) != 0 || !S_ISCHR(st.st_mode)) GTEST_SKIP() << "no /dev/full";
  const char kSays[] = "inkctl: write error: No space left on device\n";
  struct Case {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"status"}, 1},
      {{"settings", "--json"}, 1},
      {{"ink"}, 1},
      {{"watch", "--count", "3"}, 1},
      {{"--help"}, 1},
      {{"--version"}, 1},
      {{"check"}, 3},  // a plugin's line that never got out: UNKNOWN
      // A failure keeps its own status; its JSON object is lost too, and that is said.
      {{"status", "--port", "4", "--json"}, 2},
  };
  for (const Case& c : cases) {
    Box box;
    Result r = box.start(c.args, "/dev/full").finish();
    EXPECT_EQ(r.status, c.status) << c.args[0] << ": " << r.err;
    const size_t at = r.err.find(kSays);
    EXPECT_NE(at, std::string::npos) << c.args[0] << ": " << r.err;
    EXPECT_EQ(r.err.find(kSays, at + 1), std::string::npos) << "said once: " << r.err;
  }
  // Nothing to write is nothing that failed.
  Box box;
  Result quiet = box.start({"status", "--port", "4"}, "/dev/full").finish();
  EXPECT_EQ(quiet.status, 2);
  EXPECT_EQ(quiet.err.find("write error"), std::string::npos) << quiet.err;
}

}  // namespace
