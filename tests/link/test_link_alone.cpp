// The printer link on its own, as inkctl or a status service uses it: no toolkit, no screen, only
// the emulated PC with the simulated printer behind LPT1. The start-up detection, the status poll,
// one setting change read back from the printer and the configuration file it is saved in.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "panel/printer/change.h"
#include "panel/printer/config.h"
#include "panel/printer/detect.h"
#include "panel/printer/reset.h"
#include "panel/printer/settings.h"
#include "panel/printer/state.h"
#include "panel/printer/status.h"
#include "pc/clock.h"
#include "tests/panel/test_bidi_machine.h"
#include "tests/support/fresh_link.h"

namespace {

using namespace panel;

class LinkAlone : public link_test::Fresh {
 protected:
  void SetUp() override {
    Fresh::SetUp();
    std::strcpy(src_directory, "C:\\QX2740");
    set_port_name();
  }

  void poll() {
    box_.m().clock().advance(2000);
    check_printer();
  }
  std::string sim(const std::string& words) { return box_.sim(words); }
  std::string cfg() {
    std::ifstream in(c_.root() / "QX2740" / "INKDESK.CFG", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  bidi_test::TempDrive c_;
  bidi_test::Booted box_{c_};
};

int shown = 0;

TEST_F(LinkAlone, DetectsPollsChangesASettingAndSavesIt) {
  get_config();  // none there: made with the start values
  EXPECT_NE(cfg().find("Quality =       0\r\n"), std::string::npos);

  ASSERT_EQ(detect_printer(), 0);
  STATUS = int16_t(detection_status(0));
  EXPECT_EQ(SELECT_DSA + ID_KNOWN + OPT_KNOWN + CARTDETECT + INKDETECT, 5);
  EXPECT_EQ(INKCOLOR, 2);

  shown = 0;
  set_status_display([] { ++shown; });
  ASSERT_EQ(sim("jam on"), "");
  poll();
  EXPECT_EQ(STATUS, kStatusJam);
  EXPECT_EQ(shown, 1);
  ASSERT_EQ(sim("jam off"), "");
  poll();
  EXPECT_EQ(STATUS, 0);

  // Draft, read back from the printer: the printer also took Transparency No with it.
  TRANSPARENCY = 0;
  const SettingRow* quality = setting_named("quality");
  ASSERT_NE(quality, nullptr);
  EXPECT_EQ(change_setting(quality->menu, quality->row, 1), Change::read_back);
  EXPECT_EQ(QUALITY, 1);
  EXPECT_EQ(TRANSPARENCY, 1);

  ASSERT_EQ(save_config(), kConfigSaved);
  EXPECT_NE(cfg().find("Quality =       1\r\n"), std::string::npos);
  EXPECT_NE(cfg().find("Transparency =  1\r\n"), std::string::npos);

  // Unanswered, the change is sent but not read back, and the global keeps what the printer said.
  ASSERT_EQ(sim("mute options"), "");
  EXPECT_EQ(change_setting(quality->menu, quality->row, 0), Change::not_read_back);
  EXPECT_EQ(QUALITY, 1);
  ASSERT_EQ(sim("not-ready on"), "");
  poll();
  EXPECT_EQ(change_setting(quality->menu, quality->row, 0), Change::not_sent);
}

}  // namespace
