// The start-up file fuzz target over seeded random files made of pieces of real start-up lines.
#include <gtest/gtest.h>

#include <random>
#include <string>

#define INK_FUZZ_REPLAY
#include "fuzz/startup_filters.cpp"

namespace {

TEST(StartupFuzzReplay, AnyFileIsEditedOnceWithItsBackupKept) {
  static const char* const kPieces[] = {"PATH ",       "PATH=",
                                        "SET PATH=",   "%PATH%",
                                        "C:\\DOS",     ";",
                                        "REM ",        "DEVICE=",
                                        "DEVICEHIGH=", "PORTLINK.SYS",
                                        "[MENU]",      "[COMMON]",
                                        "[A]",         "MENUITEM=",
                                        "C:\\QX2740",  "set path=c:\\qx2740;%path%",
                                        " ",           "\t",
                                        "\r\n",        "\n",
                                        "\r",          "\x1a",
                                        "\0"};
  std::mt19937 rng(2740);
  std::string data;
  for (int i = 0; i < 400; ++i) {
    data.clear();
    for (int k = int(rng() % 80); k > 0; --k) {
      if (rng() % 4) {
        const char* p = kPieces[rng() % (sizeof kPieces / sizeof *kPieces)];
        data += *p ? std::string(p) : std::string(1, '\0');
      } else {
        data += char(rng());
      }
    }
    if (i % 50 == 0) data += std::string(300 + rng() % 400, 'x');  // a long line
    ASSERT_TRUE(fuzz_startup::one(reinterpret_cast<const uint8_t*>(data.data()), data.size()))
        << "input " << i;
  }
}

}  // namespace
