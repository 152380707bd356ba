// What the link keeps of its polls for monitoring (when the last one succeeded, how many failed)
// and what it posts on the machine's status board after each: the printer behind the poll on
// the virtual clock, with the faults the simulated printer can have.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "panel/printer/bidi.h"
#include "panel/printer/detect.h"
#include "panel/printer/publish.h"
#include "panel/printer/report.h"
#include "panel/printer/reset.h"
#include "panel/printer/state.h"
#include "panel/printer/status.h"
#include "pc/clock.h"
#include "pc/status_board.h"
#include "tests/panel/test_bidi_machine.h"
#include "tests/support/fresh_link.h"

namespace {

using namespace panel;

int polls_done = 0;

class PollRecordTest : public link_test::Fresh {
 protected:
  void SetUp() override {
    Fresh::SetUp();
    std::strcpy(port, "BIDI1");
    polls_done = 0;
    set_poll_done([] { ++polls_done; });
  }

  pc::Machine& m() { return box_.m(); }
  void sim(const std::string& words) { ASSERT_EQ(box_.sim(words), "") << words; }
  void poll() {
    m().clock().advance(2000);
    check_printer();
  }
  void started() {
    ASSERT_EQ(detect_printer(), 0);
    start_time = current_time = pc::time();
  }

  bidi_test::TempDrive c_;
  bidi_test::Booted box_{c_, "[sim]\ncartridge = colour\nink = 6 5 1 4\n"};
};

TEST_F(PollRecordTest, APollThatReadsThePrinterSucceedsOneThatCannotFails) {
  EXPECT_EQ(poll_record().last_success, 0);
  started();
  EXPECT_EQ(poll_record().last_success, pc::time());
  EXPECT_EQ(polls_done, 1);  // the start-up detection counts as a poll

  // Each case from a ready printer: the fault, how many polls, whether they succeeded.
  struct Case {
    const char* on;
    const char* off;
    PollOutcome outcome;
  } cases[] = {
      {"", "", PollOutcome::succeeded},  // nothing new from a ready printer
      {"jam on", "jam off", PollOutcome::succeeded},
      {"paper out", "paper in", PollOutcome::succeeded},  // the BIOS port status says it
      {"offline on", "offline off", PollOutcome::failed},
      {"not-ready on", "not-ready off", PollOutcome::failed},
      {"port-error on", "port-error off", PollOutcome::failed},
      {"busy on", "busy off", PollOutcome::failed},
  };
  for (const Case& k : cases) {
    if (*k.on) sim(k.on);
    const PollRecord before = poll_record();
    const int done = polls_done;
    poll();
    const PollRecord after = poll_record();
    EXPECT_EQ(polls_done, done + 1) << k.on;
    if (k.outcome == PollOutcome::succeeded) {
      EXPECT_EQ(after.last_success, pc::time()) << k.on;
      EXPECT_EQ(after.failures, before.failures) << k.on;
    } else {
      EXPECT_EQ(after.last_success, before.last_success) << k.on;
      EXPECT_EQ(after.failures, before.failures + 1) << k.on;
    }
    if (*k.off) sim(k.off);
    poll();
    EXPECT_EQ(STATUS, 0) << k.off;
    EXPECT_EQ(poll_record().last_success, pc::time()) << k.off;
  }
  EXPECT_EQ(poll_record().failures, 4u);
}

// A printer that stops answering after a restart: each detection the poll runs fails once, and
// the polls between two tries (the next not due yet) are neither, however long it lasts.
TEST_F(PollRecordTest, AFailedDetectionCountsOnceForEachTry) {
  started();
  const int32_t good = poll_record().last_success;
  sim("reply none");
  sim("power-cycle");
  poll();
  EXPECT_EQ(STATUS, kStatusComm);
  EXPECT_EQ(poll_record().failures, 1u);
  // Tries 2, 4, 8, 16 and then every 30 seconds after the last: about eight in two minutes,
  // while the poll runs every 2 seconds.
  const int polls = polls_done;
  const uint64_t failing = m().clock().now_ms();
  while (m().clock().now_ms() - failing < 120000) poll();
  EXPECT_GE(polls_done - polls, 30);
  EXPECT_GE(poll_record().failures, 6u);
  EXPECT_LE(poll_record().failures, 9u);
  EXPECT_EQ(poll_record().last_success, good);

  const uint32_t failures = poll_record().failures;
  sim("reply normal");
  const uint64_t answering = m().clock().now_ms();
  while (STATUS != 0 && m().clock().now_ms() - answering < 60000) poll();
  EXPECT_EQ(STATUS, 0);
  EXPECT_EQ(poll_record().last_success, pc::time());
  EXPECT_EQ(poll_record().failures, failures);
}

TEST_F(PollRecordTest, AFailedStartUpDetectionCounts) {
  sim("offline on");
  const int code = detect_printer();
  EXPECT_NE(code, 0);
  EXPECT_EQ(STATUS, detection_status(code));  // already while the panel asks what to do
  EXPECT_EQ(poll_record().failures, 1u);
  EXPECT_EQ(poll_record().last_success, 0);
  EXPECT_EQ(polls_done, 1);
}

TEST_F(PollRecordTest, WithoutTheChannelTheBiosStatusIsAPoll) {
  started();
  BIDI_DRV = 0;
  sim("offline on");
  poll();
  EXPECT_EQ(STATUS, 6);
  EXPECT_EQ(poll_record().last_success, pc::time());
  EXPECT_EQ(poll_record().failures, 0u);
}

// What the board holds after a poll is the link's own report and values, as they are then.
TEST_F(PollRecordTest, ThePublishedStatusIsTheReportOfTheLinksState) {
  EXPECT_FALSE(m().status_board().read());
  started();
  sim("offline on");
  poll();
  publish_status();
  std::optional<pc::PrinterStatus> s = m().status_board().read();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->json, status_report(1, "sim", true).json());
  EXPECT_NE(s->json.find("\"status\":1,\"status_text\":\"Printer not Ready\",\"ready\":false"),
            std::string::npos)
      << s->json;
  EXPECT_EQ(s->port, 1);
  EXPECT_EQ(s->endpoint, "sim");
  EXPECT_EQ(s->code, 1);
  EXPECT_EQ(s->text, "Printer not Ready");
  EXPECT_FALSE(s->ready);
  EXPECT_EQ(s->cartridge, "colour");
  std::string levels;
  for (const pc::PrinterStatus::Ink& k : s->ink)
    levels += k.name + "=" + std::to_string(k.level) + " ";
  EXPECT_EQ(levels, "black=6 colour=1 cyan=5 magenta=1 yellow=4 ");
  EXPECT_EQ(s->failed_polls, 1u);
  EXPECT_EQ(s->last_success, poll_record().last_success);
}

TEST_F(PollRecordTest, NothingIsPublishedOfWhatIsNotKnownYet) {
  publish_status();
  std::optional<pc::PrinterStatus> s = m().status_board().read();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->text, "Unknown");
  EXPECT_EQ(s->cartridge, "");
  EXPECT_TRUE(s->ink.empty());
  EXPECT_EQ(s->last_success, 0);
}

}  // namespace
