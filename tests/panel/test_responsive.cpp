// The panel stays the user's while the printer does not answer: on the virtual clock, a user
// presses Down at times spread over two minutes while a query goes unanswered (the options, the
// cartridge) or a port takes bytes and never answers, and the time from each key to the changed
// screen is measured; then the printer answers again and the time until the status box says
// Ready is measured. The figures are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "panel/panel.h"
#include "panel/printer/state.h"
#include "pc/frontend/frontend.h"
#include "pc/keyboard.h"
#include "pc/lpt/endpoint.h"
#include "pc/lpt/lpt.h"
#include "tests/panel/test_screens_fixture.h"

namespace {

using namespace spine_test;

// A user who presses a key at set times, whatever the program is doing, and notes when the
// screen then changes.
class TimedUser final : public pc::Frontend {
 public:
  void pump(pc::Machine& m) override { look(m); }
  void idle(pc::Machine& m, unsigned) override { look(m); }
  void offer_input(pc::Machine& m) override { look(m); }
  void tone(unsigned, unsigned) override {}
  void finish(pc::Machine&, int) override {}

  std::vector<uint64_t> presses;  // when to press Down, in order
  std::vector<uint64_t> latency;  // ms from each press to the changed screen
  uint16_t key = kDown;
  size_t next = 0;
  bool waiting = false;
  uint64_t pressed_at = 0;
  std::vector<uint8_t> before;

 private:
  void look(pc::Machine& m) {
    const uint64_t now = m.clock().now_ms();
    if (waiting && screens_test::display_memory() != before) {
      latency.push_back(now - pressed_at);
      waiting = false;
    }
    if (!waiting && next < presses.size() && now >= presses[next]) {
      before = screens_test::display_memory();
      m.keyboard().push(key);
      pressed_at = now;
      waiting = true;
      ++next;
    }
  }
};

class Responsive : public Started {
 protected:
  void SetUp() override {
    Started::SetUp();
    park_pointer();
    auto u = std::make_unique<TimedUser>();
    user_ = u.get();
    m().set_frontend(std::move(u));
  }

  uint64_t now() { return m().clock().now_ms(); }
  void sim(const std::string& words) {
    std::string reply;
    ASSERT_TRUE(m().lpt().control(words, &reply)) << words << ": " << reply;
  }
  // The main loop runs until the clock reaches `until`.
  void run_until(uint64_t until) {
    while (now() < until) ASSERT_TRUE(panel::main_pass());
  }
  // Down at the given spacing from now for `span` ms, the loop running meanwhile.
  void press_for(uint64_t span, uint64_t spacing) {
    const uint64_t start = now();
    for (uint64_t t = start + spacing; t < start + span; t += spacing) user_->presses.push_back(t);
    run_until(start + span);
  }
  uint64_t worst() {
    EXPECT_EQ(user_->latency.size(), user_->presses.size()) << "a key was never acted on";
    return user_->latency.empty() ? 0
                                  : *std::max_element(user_->latency.begin(), user_->latency.end());
  }
  // How long after now the status box says Ready (the loop running meanwhile); 0 when it does
  // not within a minute.
  uint64_t until_ready() {
    const uint64_t start = now();
    while (now() - start < 60000) {
      if (!panel::main_pass()) return 0;
      if (panel::STATUS == 0) return now() - start;
    }
    return 0;
  }

  TimedUser* user_ = nullptr;
};

// Presses now and then land all over each try; quick ones cut every try short.
constexpr uint64_t kSpan = 120000, kSpacings[] = {1370, 9130};
constexpr uint64_t kWorstKeyMs = 250, kBackWithinMs = 35000;

TEST_F(Responsive, WhileAQueryGoesUnansweredEveryKeyIsActedOnAtOnce) {
  for (const char* query : {"options", "cartridge"}) {
    sim(std::string("mute ") + query);
    sim("power-cycle");
    for (uint64_t spacing : kSpacings) press_for(kSpan, spacing);
    const uint64_t key_ms = worst();
    EXPECT_EQ(panel::STATUS, 14) << query;
    std::printf("[ figures  ] %s unanswered: worst key to screen %llu ms over %zu keys\n", query,
                (unsigned long long)key_ms, user_->latency.size());
    EXPECT_LE(key_ms, kWorstKeyMs) << query;
    sim("mute none");
    ASSERT_GT(until_ready(), 0u);
    user_->presses.clear(), user_->latency.clear(), user_->next = 0;
  }
}

// Left alone, the tries come every 30 s at last; wherever between two tries the printer starts
// answering, it is shown ready soon after.
TEST_F(Responsive, APrinterThatAnswersAgainIsShownReadySoon) {
  for (const char* query : {"options", "cartridge"}) {
    uint64_t longest = 0;
    for (uint64_t phase : {0, 4000, 9000, 15000, 22000, 29000}) {
      sim(std::string("mute ") + query);
      sim("power-cycle");
      run_until(now() + 150000 + phase);
      ASSERT_EQ(panel::STATUS, 14) << query;
      sim("mute none");
      const uint64_t back_ms = until_ready();
      EXPECT_GT(back_ms, 0u) << query << " " << phase;
      longest = std::max(longest, back_ms);
    }
    std::printf("[ figures  ] %s answering again: Ready at most %llu ms later\n", query,
                (unsigned long long)longest);
    EXPECT_LE(longest, kBackWithinMs) << query;
  }
}

// Draft chosen in its list while the options go unanswered: the read-back that follows the
// command gives way to the next key, and the list says (with the error tone) that the settings
// are not available.
TEST_F(Responsive, AReadBackGivesWayToTheNextKey) {
  sim("mute options");
  m().trace().keep_in_memory(true);
  for (uint16_t w : {letter('p'), kDown, kEnter, kDown, kEnter}) m().keyboard().push(w);
  user_->key = kEsc;  // closes the menu, so the main loop's pass ends
  user_->presses.push_back(now() + 3000);
  run_until(now() + 10000);
  const uint64_t key_ms = worst();
  std::printf("[ figures  ] a read-back the printer does not answer: key to screen %llu ms\n",
              (unsigned long long)key_ms);
  EXPECT_LE(key_ms, kWorstKeyMs);
  EXPECT_EQ(printer_test::count(m().trace().kept(), " tone 500 150\n"), 1);
  EXPECT_EQ(panel::QUALITY, 0) << "not read back";
}

// A printer that answers never looks silent because the user types: keys that cut the poll's
// re-detection short (after a restart, while the user types fast) leave the steps to the next
// poll, never a Communication Error, and the detection completes once the typing stops.
TEST_F(Responsive, TypingNeverMakesAnAnsweringPrinterLookSilent) {
  sim("power-cycle");
  const uint64_t start = now();
  for (uint64_t t = start + 50; t < start + 10000; t += 50) user_->presses.push_back(t);
  while (now() < start + 10000) {
    ASSERT_TRUE(panel::main_pass());
    ASSERT_NE(panel::STATUS, 14) << "at " << now() - start << " ms";
  }
  run_until(now() + 4000);
  EXPECT_EQ(panel::STATUS, 0);
  EXPECT_EQ(
      panel::SELECT_DSA + panel::ID_KNOWN + panel::OPT_KNOWN + panel::CARTDETECT + panel::INKDETECT,
      5);
  EXPECT_LE(worst(), kWorstKeyMs);
}

TEST_F(Responsive, APortThatNeverAnswersLeavesThePanelToTheUser) {
  const std::string capture = screen_.dir() + "/lpt2.out";
  std::string err;
  m().lpt().set_endpoint(2, pc::make_endpoint("file:" + capture, "", &err));
  ASSERT_EQ(err, "");
  // L, then 2: the detection on the new port starts while the user goes on pressing keys.
  m().keyboard().push(letter('L'));
  m().keyboard().push(uint16_t(0x0332));  // "2"
  for (uint64_t spacing : kSpacings) press_for(kSpan, spacing);
  const uint64_t key_ms = worst();
  EXPECT_EQ(panel::LPT, 2);
  EXPECT_NE(panel::STATUS, 0);
  std::printf("[ figures  ] a port that never answers: worst key to screen %llu ms over %zu keys\n",
              (unsigned long long)key_ms, user_->latency.size());
  EXPECT_LE(key_ms, kWorstKeyMs);
  EXPECT_GT(std::filesystem::file_size(capture), 0u) << "the requests went to the port";
}

}  // namespace
