// The sample printout on the started panel: what reaches the simulated printer, Esc during the
// printout and during the wait for a printer that is not ready, and a missing file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "panel/panel.h"
#include "panel/printer/state.h"
#include "panel/viewer.h"
#include "pc/clock.h"
#include "pc/lpt/endpoint.h"
#include "tests/panel/test_screens_fixture.h"
#include "tests/support/golden.h"

namespace {

using golden::text_at;
using namespace screens_test;

namespace fs = std::filesystem;

class Printout : public Screens {
 protected:
  void SetUp() override {
    Screens::SetUp();
    keep_printouts();
    copy_asset("panel/SAMPLE.TXT", "SAMPLE.TXT");
    sample_ = read_host_file(std::string(INK_SOURCE_DIR) + "/assets/panel/SAMPLE.TXT");
  }
  // The user waits `passes` polls, then presses Esc.
  void esc_after(int passes) {
    for (int i = 0; i < passes; ++i) then([] {});
    then_key(kEsc);
  }

  std::string sample_;
};

TEST_F(Printout, TheFileReachesThePrinterByteForByteThenCrFf) {
  for (int16_t channel : {1, 0}) {
    fs::remove_all(out_);
    panel::BIDI_DRV = channel;
    const size_t at = mark();
    panel::print_txt("SAMPLE.TXT");
    EXPECT_EQ(printed(), sample_ + "\r\f") << channel;
    EXPECT_EQ(count(since(at), " tone "), 1) << since(at);
    EXPECT_EQ(count(since(at), " tone 850 100\n"), 1);
  }
  EXPECT_GT(sample_.size(), 100u);
}

TEST_F(Printout, EscStopsAfterTheByteBeingRead) {
  esc_after(4);  // one key poll a byte: Esc is seen with the fifth
  panel::print_txt("SAMPLE.TXT");
  EXPECT_EQ(printed(), sample_.substr(0, 4) + "\r\f");
}

TEST_F(Printout, EscGivesUpTheWaitForAPrinterThatIsNotReady) {
  sim("offline on");
  const size_t at = mark();
  esc_after(50);
  panel::print_txt("SAMPLE.TXT");
  EXPECT_EQ(printed(), "");  // an offline printer takes nothing, not even the CR FF
  EXPECT_TRUE(text_at(70, 408, panel::MSG_Result_Notready, 4, 3));
  EXPECT_EQ(count(since(at), " tone 500 150\n"), 1);
  EXPECT_EQ(count(since(at), " tone 850 100\n"), 1);
  EXPECT_GE(user_->idles, 51) << "the wait polls the keyboard, idling between polls";

  // A printer that comes online while the panel waits gets the whole file.
  then([this] { sim("offline off"); });
  panel::print_txt("SAMPLE.TXT");
  EXPECT_EQ(printed(), sample_ + "\r\f");
}

// The printer stops taking bytes at the key poll before the k-th byte's send, stays away for a
// few polls and comes back: each byte reaches it exactly once, then the page end.
TEST_F(Printout, APrinterThatGoesAwayMidWayGetsEveryByteOnce) {
  std::string big;
  for (int i = 0; i < 100; ++i) big += "0123456789";
  write_data("BIG.TXT", big);
  struct Fault {
    const char *away, *back;
  };
  for (Fault f : {Fault{"paper out", "paper in"}, Fault{"offline on", "offline off"},
                  Fault{"port-error on", "port-error off"}}) {
    for (int k : {1, 11, 500, 1000}) {
      fs::remove_all(out_);
      for (int i = 1; i < k; ++i) then([] {});
      then([this, f] { sim(f.away); });
      for (int i = 0; i < 5; ++i) then([] {});
      then([this, f] { sim(f.back); });
      panel::print_txt("BIG.TXT");
      EXPECT_EQ(printed(), big + "\r\f") << f.away << " before byte " << k;
      EXPECT_TRUE(user_->steps.empty()) << f.away << " before byte " << k;
      user_->steps.clear();
    }
  }
}

TEST_F(Printout, AMissingFileIsReportedAndNothingIsPrinted) {
  for (bool ready : {true, false}) {
    if (!ready) sim("offline on");
    panel::result_msg(panel::MSG_Result_Clear, 0);
    const size_t at = mark();
    panel::print_txt("NOSUCH.TXT");
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(since(at).find(" lpt1 out"), std::string::npos);
    // The message stands alone on the line, whatever was there before.
    EXPECT_TRUE(text_at(70, 408, std::string(panel::MSG_Result_Filenot) + "      ", 4, 3)) << ready;
    EXPECT_EQ(count(since(at), " tone 500 150\n"), ready ? 1 : 2);
    EXPECT_EQ(count(since(at), " tone 850 "), 0);
  }
}

TEST_F(Printout, ADevicesNameIsNoSampleFile) {
  // A file of each name lies in the folder, so only the name can turn it away; the driver's
  // BIDI devices open in every folder.
  const char* const devices[] = {"CON",   "PRN",      "AUX",    "NUL",   "CLOCK$", "COM1",
                                 "COM2",  "COM3",     "COM4",   "LPT1",  "LPT2",   "LPT3",
                                 "BIDI1", "BIDI2",    "BIDI3",  "bidi1", "Con",    "BIDI1.TXT",
                                 "nul.x", "BIDI1   ", "LPT1 .T"};
  for (const char* name : devices) {
    fs::remove_all(out_);
    write_data(name, "a file\r\n");
    panel::result_msg(panel::MSG_Result_Clear, 0);
    const size_t at = mark();
    panel::print_txt(name);
    EXPECT_EQ(printed(), "") << name;
    EXPECT_TRUE(text_at(70, 408, panel::MSG_Result_Filenot, 4, 3)) << name;
    EXPECT_EQ(count(since(at), " tone 500 150\n"), 1) << name;
    EXPECT_EQ(count(since(at), " tone 850 "), 0) << name;
  }
  // Names that only look like a device's are files like any other.
  for (const char* name : {"BIDI4", "CONS", "NULL.TXT", "LPT", "COM10"}) {
    fs::remove_all(out_);
    write_data(name, "a file\r\n");
    panel::print_txt(name);
    EXPECT_EQ(printed(), "a file\r\n\r\f") << name;
  }
}

}  // namespace
