// Detection: the port status mapping, port presence, the device-ID match, the connection test,
// the seven steps with their tries and pauses, and the error dialog by key and by mouse.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "panel/detect_screen.h"
#include "panel/printer/detect.h"
#include "pc/keyboard.h"
#include "pc/runtime.h"
#include "tests/panel/test_status_fixture.h"
#include "tests/support/golden.h"

namespace {

using namespace panel;
using golden::pixel;
using golden::text_at;
using printer_test::count;

constexpr uint16_t kEnter = 0x1C0D, kEsc = 0x011B, kTab = 0x0F09, kShiftTab = 0x0F00,
                   kLeft = 0x4B00, kRight = 0x4D00, kR = 0x1352, kr = 0x1372, kI = 0x1749,
                   ki = 0x1769, kC = 0x2E43, kc = 0x2E63, kx = 0x2D78;

TEST(PortStatus, BiosBytesMapToStatusCodes) {
  struct Case {
    uint8_t byte;
    int code;
  } cases[] = {{0x90, 0}, {0x80, 1}, {0x28, 2}, {0x38, 2}, {0x10, 6},
               {0x00, 6}, {0x98, 6}, {0x08, 6}, {0xB8, 6}, {0x30, 6}};
  for (const Case& k : cases) EXPECT_EQ(check_port_byte(k.byte), k.code) << std::hex << k.byte;
  const uint16_t none = 0, lpt = 0x378;
  EXPECT_EQ(port_installed(&none), 0);
  EXPECT_EQ(port_installed(&lpt), 1);
  EXPECT_EQ(port_installed(nullptr), 0);
}

std::vector<uint8_t> bytes(const std::string& s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

TEST(DeviceId, TheModelStringIsFoundAmongPrintableBytes) {
  const std::string model = Device_ID;
  struct Case {
    std::string id;
    bool match;
  } cases[] = {
      {std::string("\x00\x6C", 2) + "MFG:Orvenna;MDL:Color Tessavolen 2740;DES:" + model + ";",
       true},
      {model, true},
      {"orvenna color tessavolen 2740", false},
      {"Orvenna Color Tessavolen 274", false},
      {"Orvenna Color\x01\x7F\xFF\t Tessavolen 2740", true},  // dropped bytes close up
      {"Orvenna Color\n" + std::string(" Tessavolen 2740"), true},
      {std::string(171, 'x') + model, true},  // ends at the 200th printable byte
      {std::string(172, 'x') + model, false},
      {std::string(300, '\x01') + model, true},  // only printable bytes count
      {"", false},
  };
  for (const Case& k : cases) {
    std::vector<uint8_t> b = bytes(k.id);
    EXPECT_EQ(device_id_matches(b.data(), int(b.size())), k.match) << k.id;
  }
  EXPECT_FALSE(device_id_matches(nullptr, 10));
}

// Random IDs in buffers of exactly their length (so that a read past the end is caught), half
// of them ending in the model string: it matches when it ends within the first 200 printable
// bytes, and random bytes alone never match.
TEST(DeviceId, RandomBytesNeverOverrunTheText) {
  const std::string model = Device_ID;
  uint32_t x = 1;
  int matches = 0;
  for (int run = 0; run < 2000; ++run) {
    x = x * 1103515245 + 12345;
    std::vector<uint8_t> b((x >> 8) % 600);
    for (uint8_t& v : b) {
      x = x * 1103515245 + 12345;
      v = uint8_t(x >> 16);
    }
    const bool planted = run % 2 && b.size() >= model.size();
    if (planted) std::copy(model.begin(), model.end(), b.end() - long(model.size()));
    size_t printable = 0;
    for (size_t i = 0; i + (planted ? model.size() : 0) < b.size(); ++i)
      printable += b[i] >= 0x20 && b[i] <= 0x7E;
    const bool want = planted && printable + model.size() <= 200;
    EXPECT_EQ(device_id_matches(b.data(), int(b.size())), want) << "run " << run;
    matches += want;
  }
  EXPECT_GT(matches, 100);  // both answers are exercised
}

class Steps : public printer_test::Link {
 protected:
  Steps() : Link("[lpt2]\nendpoint = sim\n") {}
};

TEST_F(Steps, PortStatusIsReadFromBiosPortLptLessOne) {
  sim("paper out");  // the words go to LPT1's printer
  EXPECT_EQ(check_port(), 2);
  LPT = 2;
  EXPECT_EQ(check_port(), 0);
  EXPECT_NE(pc::peekw(0x40, 0x08), 0);
  EXPECT_NE(pc::peekw(0x40, 0x0A), 0);
  EXPECT_EQ(pc::peekw(0x40, 0x0C), 0);
}

TEST_F(Steps, ConnectionTestClassifiesTheChannelStatus) {
  struct Case {
    const char *on, *off;
    int code;
  } cases[] = {{"paper in", "paper in", 0},  // the restart packet is drained first
               {"busy on", "busy off", 1},
               {"not-ready on", "not-ready off", 1},
               {"port-error on", "port-error off", 2}};
  for (const Case& k : cases) {
    sim(k.on);
    EXPECT_EQ(check_connect(), k.code) << k.on;
    sim(k.off);
  }
}

TEST_F(Steps, DeviceIdIsReadUpToThreeTimes) {
  struct Case {
    const char *setup, *reply;
    int result;
  } cases[] = {{"id default", "reply normal", 1},
               {"id default", "reply late 3", 1},
               {"id default", "reply late 4", 0},
               {"id default", "reply none", 0},
               {"id MDL:Color Tessavolen 2740", "reply normal", 0},
               {"id default", "busy on", 99}};
  for (const Case& k : cases) {
    sim("busy off");
    sim(k.setup);
    sim(k.reply);
    ID_KNOWN = k.result == 99 ? 1 : 7;
    EXPECT_EQ(check_deviceID(), k.result) << k.setup << " " << k.reply;
    EXPECT_EQ(ID_KNOWN, k.result == 99 ? 1 : k.result) << k.setup << " " << k.reply;
  }
}

TEST_F(Steps, TheDeviceIdReadIsKeptAsTextWithoutItsLength) {
  struct Case {
    const char *setup, *text;
  } cases[] = {// the length is 00 67: its low byte looks like a "g" but is no text
               {"id default", "MFG:Orvenna;MDL:Color Tessavolen 2740;"},
               {"id MFG:Other;", "MFG:Other;"},
               {"reply none", ""}};
  for (const Case& k : cases) {
    sim(k.setup);
    check_deviceID();
    const std::string text = device_id_text();
    EXPECT_EQ(*k.text ? text.substr(0, std::strlen(k.text)) : text, k.text) << k.setup;
  }
}

class NoDriver : public printer_test::Link {
 protected:
  NoDriver() : Link("", nullptr) {}
};

TEST_F(NoDriver, ConnectionTestReportsTheDriver) {
  EXPECT_EQ(check_connect(), 3);
}

// The start-up detection with the toolkit up; keys waiting for the dialog.
class Startup : public printer_test::Link {
 protected:
  explicit Startup(const char* config_sys = bidi_test::kDriverLine) : Link("", config_sys) {}
  void SetUp() override {
    Link::SetUp();
    graphics();
  }
  void keys(std::initializer_list<uint16_t> words) {
    for (uint16_t w : words) m().keyboard().push(w);
  }
  // Runs initialize; the exit status when the dialog ended the program, else -1.
  int run() {
    try {
      initialize();
    } catch (const pc::ProgramExit& e) {
      return e.status;
    }
    return -1;
  }
};

TEST_F(Startup, AReadyPrinterPassesEveryStepWithoutADialog) {
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(STATUS, 0);
  EXPECT_EQ(SELECT_DSA + ID_KNOWN + OPT_KNOWN + CARTDETECT + INKDETECT, 5);
  EXPECT_EQ(count(trace(), " tone "), 0);
  EXPECT_STREQ(port, "BIDI1");
  EXPECT_TRUE(text_at(320 - 4 * 21, 220, MSG_Loading, 9, -1, 2));
}

TEST_F(Startup, PaperOutDoesNotStopTheStart) {
  sim("paper out");
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(STATUS, 0);
}

TEST_F(Startup, AWrongDeviceIdIsReportedAndRetryRunsEveryStepAgain) {
  sim("id MFG:Other;MDL:Printer 9;");
  keys({kR, kI});
  EXPECT_EQ(run(), -1);
  EXPECT_TRUE(text_at(170, 170, MSG_Init_DeviceID_Err[0], 4));
  EXPECT_TRUE(text_at(170, 190, MSG_Init_DeviceID_Err[1], 4));
  EXPECT_EQ(count(trace(), " tone 500 150\n"), 2);  // two dialogs
  EXPECT_EQ(count(trace(), " bidi1 read 00 "), 2);  // two device ID reads
  EXPECT_EQ(STATUS, 15);
  EXPECT_EQ(BIDI_DRV, 1);
  EXPECT_EQ(ID_KNOWN, 0);
}

TEST_F(Startup, QueriesThatGetNoUsableReplyAreACommunicationError) {
  // Half of this ID still holds the model string; half a cartridge reply is no reply.
  sim("id Orvenna Color Tessavolen 2740 Orvenna Color Tessavolen 2740");
  sim("reply short");
  keys({ki});
  const uint64_t t0 = now();
  EXPECT_EQ(run(), -1);
  EXPECT_TRUE(text_at(170, 170, MSG_Init_Comm_Err[0], 4));
  EXPECT_EQ(count(trace(), " bidi1 write a5 00 03 50 04 0a\n"), 10);
  EXPECT_GE(now() - t0, 10u * (200 + 1000));  // ten tries, a second after each
  EXPECT_EQ(STATUS, 1);
}

TEST_F(Startup, CancelAndEscEndTheProgramWithStatusZero) {
  sim("id MFG:Other;");
  for (uint16_t key : {kC, kc, kEsc}) {
    keys({key});
    EXPECT_EQ(run(), 0) << key;
  }
}

class StartupNoDriver : public Startup {
 protected:
  StartupNoDriver() : Startup(nullptr) {}
};

TEST_F(StartupNoDriver, ThreeConnectsThenTheDriverErrorAndIgnoreTakesTheBiosRoad) {
  keys({ki});
  const uint64_t t0 = now();
  EXPECT_EQ(run(), -1);
  EXPECT_TRUE(text_at(170, 170, MSG_Init_Driver_Err[0], 4));
  EXPECT_TRUE(text_at(170, 190, MSG_Init_Driver_Err[1], 4));
  // Three connects, each released with 15 ms and followed by 200 ms, then the error tone.
  const size_t tone = trace().find(" tone 500 150\n");
  ASSERT_NE(tone, std::string::npos);
  const size_t line = trace().rfind('\n', tone) + 1;
  EXPECT_EQ(std::stoull(trace().substr(line)) - t0, 3u * (15 + 200));
  EXPECT_EQ(BIDI_DRV, 0);
  EXPECT_EQ(STATUS, 1);
}

// The dialog alone.
class Dialog : public Startup {
 protected:
  int ask(int code) {
    try {
      return disp_printer_error(code);
    } catch (const pc::ProgramExit& e) {
      // The program end put the display back into text mode and closed the mouse.
      tk::mou_reset_for_tests();
      tk::reset_display();
      graphics();
      return 100 + e.status;
    }
  }
  void queue_click(int x, int y, int button = 0) {
    m().mouse().host_motion(x, y);
    m().interrupt_point();
    tk::meq_clrallevn();
    m().mouse().host_button(button, true);
    m().mouse().host_button(button, false);
  }
  bool focused(int i) { return pixel(183 + 100 * i, 303) == 15; }
};

TEST_F(Dialog, EachCodeShowsItsTwoLines) {
  const char* const* lines[] = {MSG_Init_Printer_Err, MSG_Init_Printer_Err, MSG_Init_Port_Err,
                                MSG_Init_Driver_Err,  MSG_Init_Comm_Err,    MSG_Init_DeviceID_Err,
                                MSG_Init_Offline_Err, MSG_Init_Printer_Err};
  for (int code = 1; code <= 7; ++code) {
    keys({ki});
    EXPECT_EQ(ask(code), 0);
    EXPECT_TRUE(text_at(170, 170, lines[code][0], 4)) << code;
    EXPECT_TRUE(text_at(170, 190, lines[code][1], 4)) << code;
  }
  EXPECT_TRUE(text_at(170, 215, MSG_Ignore_Cap, 1));
  EXPECT_TRUE(text_at(190, 230, MSG_Init_Cause_Err[0], 0));
  EXPECT_TRUE(text_at(190, 275, MSG_Init_Cause_Err[2], 0));
  EXPECT_TRUE(text_at(290, 305, "I", 4));  // the hot letter
  EXPECT_TRUE(text_at(298, 305, "gnore", 0));
}

TEST_F(Dialog, KeysMoveTheFocusAndChoose) {
  struct Case {
    std::vector<uint16_t> keys;
    int result;  // 1 Retry, 0 Ignore, 100 the program ended with status 0
    int focus;   // -1: the screen is gone with the program
  } cases[] = {
      {{kEnter}, 1, 0},
      {{kTab, kEnter}, 0, 1},
      {{kTab, kTab, kTab, kEnter}, 1, 0},  // Tab on the third comes back to the first
      {{kLeft, kEnter}, 100, -1},          // Left on the first goes to the third
      {{kLeft, kI}, 0, 2},
      {{kRight, kRight, kShiftTab, kEnter}, 0, 1},
      {{kx, kr}, 1, 0},
      {{kI}, 0, 0},
      {{kTab, kR}, 1, 1},
  };
  for (const Case& k : cases) {
    for (uint16_t w : k.keys) m().keyboard().push(w);
    EXPECT_EQ(ask(1), k.result) << k.keys.size();
    for (int i = 0; i < 3 && k.focus >= 0; ++i)
      EXPECT_EQ(focused(i), i == k.focus) << k.keys.size() << " " << i;
  }
}

TEST_F(Dialog, ALeftPressStrictlyInsideAButtonChoosesIt) {
  struct Case {
    int x, y, button;
    int result;  // with "I" waiting as well: 0 means the click did not count
  } cases[] = {
      {215, 312, 0, 1}, {315, 312, 0, 0}, {415, 312, 0, 100}, {181, 301, 0, 1},
      {180, 312, 0, 0}, {250, 312, 0, 0}, {215, 300, 0, 0},   {215, 325, 0, 0},
      {265, 312, 0, 0}, {215, 312, 1, 0},  // the right button
  };
  for (const Case& k : cases) {
    queue_click(k.x, k.y, k.button);
    keys({ki});
    EXPECT_EQ(ask(1), k.result) << k.x << "," << k.y;
    m().keyboard().clear();
  }
}

}  // namespace
